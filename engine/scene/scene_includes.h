#pragma once
// Includes in scene and template files: an object entry {"template": "Room/GameplayUI"} stands
// for a copy of that template's tree. The entry may also give the copy's root a "name" and an
// "active", and "components" whose keys replace those of the root's first component of the same
// type (one of a type the root lacks is added): {"template": "Room/PlayerFrame", "name":
// "EnemyFrame#gen", "components": [{"type": "RectTransform", "anchoredPosition": [0, 40]}]}. Files are expanded
// before their objects are built, so the file's references reach into the copies; references
// inside a template that start at its root are moved to where the copy stands. Includes nest;
// a template's shared records join the including file's. A cycle, a template that cannot be read
// and a record declared differently twice are errors naming the files.
//
// This part of the scene reader works on the file form alone: the binding generator expands the
// same files with it.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class IncludeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The parsed file of a template name ("Room/GameplayUI"), or nothing when it cannot be read.
using TemplateFileReader = std::function<std::optional<nlohmann::json>(std::string_view name)>;

// Whether some object entry of the file is an include.
bool hasIncludes(const nlohmann::json& file);

// The file with every include replaced by its copy. `source` names the file in errors.
// Throws IncludeError.
nlohmann::json expandIncludes(const nlohmann::json& file, std::string_view source,
                              const TemplateFileReader& read);

}  // namespace engine
