#include "engine/scene/scene_includes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

bool isInclude(const json& entry) { return entry.is_object() && entry.contains("template"); }

bool anyInclude(const json& objects) {
  if (!objects.is_array()) return false;
  for (const json& entry : objects) {
    if (isInclude(entry)) return true;
    if (entry.is_object() && entry.contains("children") && anyInclude(entry["children"])) return true;
  }
  return false;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : std::string(separator)) + part;
  return out;
}

// Moves every reference under `value` whose path starts at `from` (a template's root name) to
// start at `to` (where the copy stands, from the including file's roots).
void rebase(json& value, const std::string& from, const std::vector<std::string>& to) {
  if (value.is_array()) {
    for (json& item : value) rebase(item, from, to);
    return;
  }
  if (!value.is_object()) return;
  auto ref = value.find("ref");
  if (ref != value.end()) {
    if (ref->is_string()) {
      const std::string& path = ref->get_ref<const std::string&>();
      if (path == from || path.starts_with(from + "/")) {
        *ref = joined(to, "/") + path.substr(from.size());
      }
    } else if (ref->is_array() && !ref->empty() && (*ref)[0] == from) {
      json steps = json::array();
      for (const std::string& step : to) steps.push_back(step);
      for (std::size_t i = 1; i < ref->size(); ++i) steps.push_back((*ref)[i]);
      *ref = std::move(steps);
    }
    return;
  }
  for (auto& [key, item] : value.items()) rebase(item, from, to);
}

class Expander {
 public:
  Expander(std::string_view source, const TemplateFileReader& read) : source_(source), read_(read) {}

  // Expands the includes among `objects`, whose parent stands at `path` (empty: the file's roots).
  void expandList(json& objects, const std::vector<std::string>& path, json& records) {
    if (!objects.is_array()) return;
    for (json& entry : objects) {
      if (isInclude(entry)) entry = copyOf(entry, path, records);
      if (!entry.is_object()) continue;
      std::vector<std::string> below = path;
      below.push_back(entry.value("name", std::string()));
      if (entry.contains("children")) expandList(entry["children"], below, records);
    }
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { throw IncludeError(std::string(source_) + ": " + what); }

  std::string chain(const std::string& last) const {
    std::vector<std::string> names = stack_;
    names.push_back(last);
    for (std::string& name : names) name = "templates/" + name;
    return joined(names, " -> ");
  }

  json copyOf(const json& include, const std::vector<std::string>& path, json& records) {
    const json& named = include["template"];
    if (!named.is_string()) fail("an include names its template as {\"template\": name}");
    const std::string name = named.get<std::string>();
    for (const auto& [key, value] : include.items()) {
      if (key != "template" && key != "name" && key != "active" && key != "components") {
        fail("the include of \"" + name + "\" holds \"" + key +
             "\"; an include holds \"template\", \"name\", \"active\" and \"components\"");
      }
    }
    if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) fail("include cycle " + chain(name));
    std::optional<json> file = read_(name);
    if (!file || !file->is_object() || !file->contains("roots") || !(*file)["roots"].is_array() ||
        (*file)["roots"].size() != 1 || !(*file)["roots"][0].is_object()) {
      fail("the template " + chain(name) + " cannot be read as a tree of one root");
    }
    json root = (*file)["roots"][0];
    const std::string rootName = root.value("name", std::string());
    json own = file->value("records", json::object());

    // The template's own includes first, relative to its root.
    stack_.push_back(name);
    if (root.contains("children")) expandList(root["children"], {rootName}, own);
    stack_.pop_back();

    std::vector<std::string> at = path;
    if (include.contains("name")) {
      if (!include["name"].is_string()) fail("the include of \"" + name + "\" has a name that is no text");
      root["name"] = include["name"];
    }
    if (include.contains("active")) root["active"] = include["active"];
    if (include.contains("components")) override(root, include["components"], name);
    at.push_back(root.value("name", std::string()));
    rebase(root, rootName, at);
    rebase(own, rootName, at);
    for (auto& [key, value] : own.items()) {
      auto existing = records.find(key);
      if (existing != records.end() && *existing != value) {
        fail("the record \"" + key + "\" of " + chain(name) + " differs from one of the same name");
      }
      records[key] = value;
    }
    return root;
  }

  // Each given component's keys replace those of the root's first component of its type.
  void override(json& root, const json& components, const std::string& name) const {
    if (!components.is_array()) fail("the include of \"" + name + "\" lists its components as an array");
    json& own = root["components"];
    if (!own.is_array()) own = json::array();
    for (const json& given : components) {
      if (!given.is_object() || !given.contains("type")) {
        fail("the include of \"" + name + "\" has a component without a \"type\"");
      }
      auto same = std::find_if(own.begin(), own.end(), [&](const json& c) {
        return c.is_object() && c.value("type", json()) == given["type"];
      });
      if (same == own.end()) {
        own.push_back(given);
      } else {
        same->update(given);
      }
    }
  }

  std::string_view source_;
  const TemplateFileReader& read_;
  std::vector<std::string> stack_;  // the templates being expanded, outermost first
};

}  // namespace

bool hasIncludes(const json& file) {
  return file.is_object() && file.contains("roots") && anyInclude(file["roots"]);
}

json expandIncludes(const json& file, std::string_view source, const TemplateFileReader& read) {
  json expanded = file;
  if (!hasIncludes(file)) return expanded;
  json records = expanded.value("records", json::object());
  Expander(source, read).expandList(expanded["roots"], {}, records);
  if (!records.empty()) expanded["records"] = std::move(records);
  return expanded;
}

}  // namespace engine
