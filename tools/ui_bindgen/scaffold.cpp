// A scene-form tree from a screen's outline, the starting point for laying a new screen out:
// each "path kind" line becomes an object with that kind's components, the objects on the way
// bare rectangles.
#include <map>
#include <sstream>

#include "tools/ui_bindgen/screen_model.h"

namespace bindgen {

namespace {

nlohmann::json component(std::string_view type) { return {{"type", std::string(type)}}; }

nlohmann::json newObject(const std::string& name) {
  return {{"name", name}, {"components", nlohmann::json::array({component("RectTransform")})},
          {"children", nlohmann::json::array()}};
}

void addKind(nlohmann::json& object, Kind kind) {
  nlohmann::json& components = object["components"];
  switch (kind) {
    case Kind::Canvas: components.push_back(component("Canvas")); break;
    case Kind::Button: components.push_back(component("Image")); components.push_back(component("Button")); break;
    case Kind::Toggle: components.push_back(component("Image")); components.push_back(component("Toggle")); break;
    case Kind::ToggleGroup: components.push_back(component("ToggleGroup")); break;
    case Kind::InputField:
      components.push_back(component("Image"));
      components.push_back(component("InputField"));
      break;
    case Kind::ScrollRect:
      components.push_back(component("Image"));
      components.push_back(component("ScrollRect"));
      break;
    case Kind::ParticleSystem: components.push_back(component("ParticleSystem")); break;
    case Kind::RichText: components.push_back(component("Text")); break;
    case Kind::PlainText: {
      nlohmann::json text = component("Text");
      text["richText"] = false;
      components.push_back(text);
      break;
    }
    case Kind::RawImage: components.push_back(component("RawImage")); break;
    case Kind::Image: components.push_back(component("Image")); break;
    case Kind::RectTransform: break;
  }
}

// The child of that name, made when missing. Pointers into the json stay valid until the next
// insertion into the same children list; callers descend at once.
nlohmann::json& child(nlohmann::json& parent, const std::string& name) {
  for (nlohmann::json& existing : parent["children"]) {
    if (existing["name"] == name) return existing;
  }
  parent["children"].push_back(newObject(name));
  return parent["children"].back();
}

std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    parts.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

}  // namespace

nlohmann::json scaffold(std::string_view outline, std::string_view rootPath) {
  const std::vector<std::string> rootParts = split(rootPath);
  nlohmann::json file = {{"roots", nlohmann::json::array({newObject(rootParts.front())})}};
  nlohmann::json* root = &file["roots"][0];
  for (std::size_t i = 1; i < rootParts.size(); ++i) root = &child(*root, rootParts[i]);
  addKind(*root, Kind::Canvas);

  std::istringstream lines{std::string(outline)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    line.erase(0, first);
    // The kind is the line's end; the longest kind name that ends it wins ("raw image").
    std::optional<Kind> kind;
    std::size_t kindLength = 0;
    for (int k = 0; k <= static_cast<int>(Kind::RectTransform); ++k) {
      std::string_view name = kindName(static_cast<Kind>(k));
      if (line.size() > name.size() && line.ends_with(name) &&
          line[line.size() - name.size() - 1] == ' ' && name.size() > kindLength) {
        kind = static_cast<Kind>(k);
        kindLength = name.size();
      }
    }
    if (!kind) {
      throw BindgenError("outline line " + std::to_string(number) + ": " + line + ": no kind at its end");
    }
    std::string path = line.substr(0, line.size() - kindLength - 1);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    nlohmann::json* at = root;
    for (const std::string& part : split(path)) at = &child(*at, part);
    addKind(*at, *kind);
  }
  return file;
}

}  // namespace bindgen
