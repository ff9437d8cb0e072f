#pragma once
// Object templates: trees kept out of every scene (they never wake or update), read by name from
// data/templates/ of the data root (same form as scene files, one root) and copied with
// instantiate. A scene field names one as a TemplateRef.
#include <string>
#include <string_view>

#include "engine/object/field.h"
#include "engine/object/game_object.h"

namespace engine {

class Templates {
 public:
  // The template's root, read on first use and kept; null (and an error logged) when it cannot
  // be read.
  static GameObject* load(std::string_view name);
};

// A field naming a template ("Effects/Poof" is data/templates/Effects/Poof.json). Reading a file
// that names it loads the template (once: later names find it kept); copies of the field name the
// same template.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  explicit operator bool() const { return !name_.empty(); }
  // The template's root; null for an empty reference or a template that cannot be read.
  GameObject* get() const { return name_.empty() ? nullptr : Templates::load(name_); }

  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;

 private:
  std::string name_;
};

// {"template": name}, or null.
template <>
struct FieldTraits<TemplateRef> {
  static void write(nlohmann::json& out, TemplateRef& value, FieldWriteContext&) {
    if (value) {
      out = {{"template", value.name()}};
    } else {
      out = nullptr;
    }
  }
  static void read(const nlohmann::json& in, TemplateRef& value, FieldReadContext& context) {
    value = TemplateRef();
    if (in.is_null()) return;
    if (!in.is_object() || !in.contains("template") || !in["template"].is_string()) {
      context.fail("a template is named as {\"template\": name}");
    }
    TemplateRef named(in["template"].get<std::string>());
    if (!named.get()) context.fail("the template \"" + named.name() + "\" cannot be loaded");
    value = std::move(named);
  }
  static void remap(TemplateRef&, const ObjectRemap&) {}
};

}  // namespace engine
