#pragma once
// A tree-structured debug menu for development builds, drawn with the immediate-mode layout UI:
// categories open as columns side by side, their entries are buttons, text fields, toggles and
// labels. Entries are filed under a path of category names; the operations come in two forms,
// on a given menu and on `active`. Nothing in the game opens it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CorvelDebugUI {
 public:
  enum class EntryType { Category = 0, Button = 1, TextField = 2, Toggle = 3, Label = 4 };

  struct Entry {
    // Shown as the entry's text.
    std::string name;
    EntryType type = EntryType::Category;
    // Buttons: run on a click, which then closes the menu.
    std::function<void()> action;
    // Categories only.
    std::optional<std::vector<std::shared_ptr<Entry>>> childEntries;
    std::string textValue;
    bool toggleValue = false;
  };

  using Path = std::vector<std::string>;
  using EntryRef = std::shared_ptr<Entry>;

  // The menu the static forms use.
  static inline CorvelDebugUI* active = nullptr;

  // The top category, made on the first add.
  EntryRef root;
  // The names of the categories opened, one per column after the first.
  std::vector<std::string> clickedPath;

  // `path`: the category names, then the entry's own name. Each returns the new entry.
  static EntryRef addButton(CorvelDebugUI& instance, std::function<void()> action, const Path& path);
  static EntryRef addButton(std::function<void()> action, const Path& path);
  static EntryRef addTextField(CorvelDebugUI& instance, const std::string& defaultValue, const Path& path);
  static EntryRef addTextField(const std::string& defaultValue, const Path& path);
  static EntryRef addToggle(CorvelDebugUI& instance, bool defaultValue, const Path& path);
  static EntryRef addToggle(bool defaultValue, const Path& path);
  static EntryRef addLabel(CorvelDebugUI& instance, const Path& path);
  static EntryRef addLabel(const Path& path);
  // Files the entry under its path: each category name is the first child of that name (of any
  // type), or a new category. A path through an entry that is no category files nothing (an
  // error is logged).
  static void add(CorvelDebugUI& instance, const EntryRef& newEntry, const Path& path);

  // Draws this frame's menu; true when it asked to be closed (the caller stops drawing it).
  static bool drawDebugUI(CorvelDebugUI& instance, float columnWidth);
  static bool drawDebugUI(float columnWidth);

 private:
  static EntryRef make(EntryType type, const Path& path);
  static EntryRef addToActive(const EntryRef& entry, const Path& path);
  void drawColumn(const EntryRef& category, std::size_t depth, float columnWidth);
  void click(const Entry& entry, std::size_t depth);

  bool closeAsked_ = false;
};
