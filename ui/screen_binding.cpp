/*
 * Resolves slash-separated object paths to scene objects for the screen bindings and throws a
 * descriptive error when a part is missing. object() splits the path, reuses the leading parts it
 * shares with the previous lookup and searches only for the rest, storing each found part in
 * chain_. The order of fields thus affects the speed of binding, not its result.
 */
#include "ui/screen_binding.h"

namespace ui {

namespace {

// Empty parts are kept: "A//B" gives "A", "" and "B". The views point into `path`, which must
// outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  if (path.empty()) return parts;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

// Looks at direct children only; among equal names the first in child order wins.
engine::GameObject* childNamed(const engine::GameObject& parent, std::string_view name) {
  const engine::Transform* at = parent.transform();
  for (int i = 0; i < at->childCount(); ++i) {
    engine::GameObject* child = at->getChild(i)->gameObject();
    if (child->name() == name) return child;
  }
  return nullptr;
}

}  // namespace

std::string ScreenBinder::where(std::string_view field) const {
  return screen_ + "." + std::string(field);
}

engine::GameObject* ScreenBinder::object(std::string_view field, std::string_view path) {
  const std::vector<std::string_view> parts = splitPath(path);
  if (base_ && parts.empty()) return base_;
  if (parts.empty()) throw UIBindingError(where(field) + ": empty path");

  // Keep the part of the last chain that this path shares (while its objects live).
  std::size_t kept = 0;
  // After "HUD/Panel/Icon", the path "HUD/Panel/Text" keeps two parts and searches for one. A
  // destroyed object ends the shared part, so it and everything below are looked up again.
  while (kept < chain_.size() && kept < parts.size() && chain_[kept].first == parts[kept] &&
         chain_[kept].second) {
    ++kept;
  }
  // Cutting the chain first makes its last entry the parent of the next part; if a lookup then
  // throws, the parts found so far stay valid for the next field.
  chain_.resize(kept);

  for (std::size_t p = kept; p < parts.size(); ++p) {
    engine::GameObject* next = nullptr;
    if (p > 0) {
      next = childNamed(*chain_[p - 1].second, parts[p]);
    } else if (base_) {
      next = childNamed(*base_, parts[p]);
    } else {
      next = CorvelUI::findRootObject(parts[p]);
      if (!next) {
        throw UIBindingError(where(field) + ": no root '" + std::string(parts[p]) +
                             "' in the loaded scenes");
      }
    }
    if (!next) {
      std::string under = base_ ? base_->name() : std::string();
      for (std::size_t i = 0; i < p; ++i) {
        if (!under.empty()) under += "/";
        under += parts[i];
      }
      throw UIBindingError(where(field) + ": no child '" + std::string(parts[p]) + "' under '" +
                           under + "'");
    }
    // The name is copied because the part is only a view into the caller's path.
    chain_.emplace_back(std::string(parts[p]), next);
  }
  return chain_.back().second.get();
}

void ScreenBinder::missingComponent(std::string_view field, std::string_view path,
                                    const std::string& kind) const {
  std::string full = base_ ? base_->name() + (path.empty() ? "" : "/") + std::string(path)
                           : std::string(path);
  throw UIBindingError(where(field) + ": '" + full + "' has no " + kind);
}

}  // namespace ui
