/*
 * Builds the menu tree and draws it with immediate-mode calls, so the whole menu is laid out again
 * on every draw. The add functions make an entry and file it through add, the forms without an
 * instance going by way of `active`. drawDebugUI draws the root column, and drawColumn then
 * recurses into the child whose name stands in clickedPath at its depth. A click either changes
 * clickedPath or raises closeAsked_ and runs the entry's action; drawDebugUI reads that flag once
 * the layout groups are ended.
 */
#include "framework/debug/corvel_debug_ui.h"

#include "engine/debug_gui/debug_gui.h"
#include "engine/device.h"
#include "engine/log.h"

namespace {

constexpr float HEADER_HEIGHT = 40.0f;
constexpr float TOP_RESERVED = 80.0f;
constexpr float DEEPER_RESERVED = 40.0f;

}  // namespace

// The last path element becomes the entry's name. An empty path is tolerated here and gives an
// empty name; add is the place that refuses it.
CorvelDebugUI::EntryRef CorvelDebugUI::make(EntryType type, const Path& path) {
  auto entry = std::make_shared<Entry>();
  entry->name = path.empty() ? std::string() : path.back();
  entry->type = type;
  return entry;
}

// Without an active menu the entry is still returned, just filed nowhere, so a caller can go on
// reading its value without a null check.
CorvelDebugUI::EntryRef CorvelDebugUI::addToActive(const EntryRef& entry, const Path& path) {
  if (!active) {
    engine::logError("No active debug menu to add " + entry->name + " to");
    return entry;
  }
  add(*active, entry, path);
  return entry;
}

CorvelDebugUI::EntryRef CorvelDebugUI::addButton(CorvelDebugUI& instance, std::function<void()> action,
                                                 const Path& path) {
  EntryRef entry = make(EntryType::Button, path);
  entry->action = std::move(action);
  add(instance, entry, path);
  return entry;
}

CorvelDebugUI::EntryRef CorvelDebugUI::addButton(std::function<void()> action, const Path& path) {
  EntryRef entry = make(EntryType::Button, path);
  entry->action = std::move(action);
  return addToActive(entry, path);
}

CorvelDebugUI::EntryRef CorvelDebugUI::addTextField(CorvelDebugUI& instance,
                                                    const std::string& defaultValue, const Path& path) {
  EntryRef entry = make(EntryType::TextField, path);
  entry->textValue = defaultValue;
  add(instance, entry, path);
  return entry;
}

CorvelDebugUI::EntryRef CorvelDebugUI::addTextField(const std::string& defaultValue, const Path& path) {
  EntryRef entry = make(EntryType::TextField, path);
  entry->textValue = defaultValue;
  return addToActive(entry, path);
}

CorvelDebugUI::EntryRef CorvelDebugUI::addToggle(CorvelDebugUI& instance, bool defaultValue,
                                                 const Path& path) {
  EntryRef entry = make(EntryType::Toggle, path);
  entry->toggleValue = defaultValue;
  add(instance, entry, path);
  return entry;
}

CorvelDebugUI::EntryRef CorvelDebugUI::addToggle(bool defaultValue, const Path& path) {
  EntryRef entry = make(EntryType::Toggle, path);
  entry->toggleValue = defaultValue;
  return addToActive(entry, path);
}

CorvelDebugUI::EntryRef CorvelDebugUI::addLabel(CorvelDebugUI& instance, const Path& path) {
  EntryRef entry = make(EntryType::Label, path);
  add(instance, entry, path);
  return entry;
}

CorvelDebugUI::EntryRef CorvelDebugUI::addLabel(const Path& path) {
  return addToActive(make(EntryType::Label, path), path);
}

void CorvelDebugUI::add(CorvelDebugUI& instance, const EntryRef& newEntry, const Path& path) {
  // The root gets an engaged, empty childEntries, because an entry without that list does not
  // count as a category. A new tree has no open columns yet, hence the cleared path.
  if (!instance.root) {
    instance.root = std::make_shared<Entry>();
    instance.root->childEntries.emplace();
    instance.clickedPath.clear();
  }
  if (path.empty()) {
    engine::logError("A debug menu entry needs a name");
    return;
  }
  Entry* category = instance.root.get();
  // Walks all names but the last. For {"A", "B", "Go"} i takes 0 and 1, so A and B are found or
  // made and Go is filed under B; a path of one name skips the loop and lands in the root.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    Entry* next = nullptr;
    for (const EntryRef& child : *category->childEntries) {
      if (child->name == path[i]) {
        next = child.get();
        break;
      }
    }
    // The parent's list shares ownership of the new category, so the raw pointer in `next` stays
    // valid after `made` goes out of scope.
    if (!next) {
      auto made = std::make_shared<Entry>();
      made->name = path[i];
      made->childEntries.emplace();
      category->childEntries->push_back(made);
      next = made.get();
    }
    // This can only be met among entries that existed before the call: below a newly made category
    // everything is new as well. A refused path therefore leaves no half-built categories behind.
    if (!next->childEntries) {
      engine::logError("Debug menu entry " + newEntry->name + " not added: " + path[i] +
                       " is not a category");
      return;
    }
    category = next;
  }
  category->childEntries->push_back(newEntry);
}

bool CorvelDebugUI::drawDebugUI(CorvelDebugUI& instance, float columnWidth) {
  using engine::DebugGuiLayout;
  // Reset on every draw, so a close request counts only for the call in which it was made.
  instance.closeAsked_ = false;
  DebugGuiLayout::beginArea(engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Device::screenWidth()),
                                         static_cast<float>(engine::Device::screenHeight())));
  DebugGuiLayout::beginHorizontal();
  if (instance.root) instance.drawColumn(instance.root, 0, columnWidth);
  DebugGuiLayout::endHorizontal();
  DebugGuiLayout::endArea();
  if (!instance.closeAsked_) return false;
  // Forgetting the opened categories makes the menu start with its first column alone when it is
  // drawn again.
  instance.clickedPath.clear();
  return true;
}

bool CorvelDebugUI::drawDebugUI(float columnWidth) {
  return active ? drawDebugUI(*active, columnWidth) : false;
}

void CorvelDebugUI::drawColumn(const EntryRef& category, std::size_t depth, float columnWidth) {
  using engine::DebugGuiLayout;
  using engine::GuiOptions;
  // A clicked button without an action also lands in clickedPath and is passed on to here; having
  // no child list, it opens no column.
  if (!category->childEntries) return;
  // A copy: an action may add entries while the column is drawn.
  const std::vector<EntryRef> children = *category->childEntries;
  const float reserved = depth == 0 ? TOP_RESERVED : DEEPER_RESERVED;
  // The children share the height evenly, less 5 pixels each. With a screen 1080 high and 4
  // children this gives (1080 - 80) / 4 - 5 = 245 at the top and (1080 - 40) / 4 - 5 = 255 deeper
  // down. An empty category never uses the value, since the loop below does not run.
  const float h = (static_cast<float>(engine::Device::screenHeight()) - reserved) /
                      static_cast<float>(children.size()) - 5.0f;

  DebugGuiLayout::beginVertical(GuiOptions{columnWidth, std::nullopt});
  if (depth > 0) {
    engine::GuiStyle centred = engine::DebugGui::skin().label;
    centred.alignment = engine::TextAnchor::MiddleCenter;
    // The column at depth 1 is headed by clickedPath[0], the name clicked in the column before it.
    DebugGuiLayout::label(clickedPath[depth - 1], GuiOptions{std::nullopt, HEADER_HEIGHT}, &centred);
  }
  EntryRef next;
  for (const EntryRef& child : children) {
    // Tested before the child's own button is handled, so a newly clicked category opens its
    // column on the next draw.
    if (clickedPath.size() > depth && clickedPath[depth] == child->name) next = child;
    switch (child->type) {
      case EntryType::TextField:
        // Caption and field take a quarter and three quarters of h, together the height of one
        // ordinary row.
        DebugGuiLayout::label(child->name, GuiOptions{std::nullopt, h * 0.25f});
        // The value goes in and the edited one comes back on every draw; the entry holds the
        // state, so whoever kept the returned reference can read the current input.
        child->textValue = DebugGuiLayout::textField(child->textValue, GuiOptions{std::nullopt, h * 0.75f});
        break;
      case EntryType::Toggle:
        child->toggleValue =
            DebugGuiLayout::toggle(child->toggleValue, child->name, GuiOptions{std::nullopt, h});
        break;
      case EntryType::Label:
        DebugGuiLayout::label(child->name, GuiOptions{std::nullopt, h});
        break;
      case EntryType::Category:
      case EntryType::Button:
        if (DebugGuiLayout::button(child->name, GuiOptions{std::nullopt, h})) click(*child, depth);
        break;
      default:
        engine::logError("Unkown debug menu entry type " + std::to_string(static_cast<int>(child->type)));
        break;
    }
  }
  // Only the first column carries the close button. The gap and the button make up the 80 pixels
  // of TOP_RESERVED.
  if (depth == 0) {
    DebugGuiLayout::space(HEADER_HEIGHT);
    if (DebugGuiLayout::button("<<", GuiOptions{std::nullopt, HEADER_HEIGHT})) closeAsked_ = true;
  }
  DebugGuiLayout::endVertical();
  DebugGuiLayout::space(10.0f);
  // Drawn after this vertical group has ended, so the next column stands beside this one inside
  // the horizontal group opened by drawDebugUI.
  if (next) drawColumn(next, depth + 1, columnWidth);
}

void CorvelDebugUI::click(const Entry& entry, std::size_t depth) {
  if (entry.action) {
    closeAsked_ = true;
    entry.action();
    return;
  }
  // Drops the choices made in this column and deeper before adding the new one: with {"A", "B",
  // "C"} open, clicking "D" at depth 1 leaves {"A", "D"}.
  if (clickedPath.size() > depth) clickedPath.resize(depth);
  clickedPath.push_back(entry.name);
}
