#pragma once
// The object-tree files of scenes (data/scenes/) and templates (data/templates/):
//
//   { "roots": [
//       { "name": "RoomShared", "active": true, "layer": 0, "tag": "Untagged",
//         "position": [0, 1.6, -4], "rotation": [10, 0, 0], "scale": [1, 1, 1],
//         "components": [
//           { "type": "RoomShared", "enabled": true,
//             "camera": { "ref": "RoomShared/Main Camera", "component": "Camera" } } ],
//         "children": [ ... objects of the same form ... ] } ] }
//
// Every key but "name" may be left out (the values above are the defaults). Positions and scales
// are local; a rotation of three numbers is Euler angles in degrees, of four a quaternion
// (x, y, z, w), which is what the writer puts so that a round trip is exact. A component's other
// keys are its fields by name. A reference names an object by its path from a root of the same
// file, and a component on it by type (the first of that type); references that lead nowhere are
// null and logged. A specialised transform is listed among the components by its type.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/game_object.h"

namespace engine {

struct ObjectTree {
  std::vector<GameObject*> roots;
  // Each root's "active" from the file. The roots themselves are built inactive, so that nothing
  // wakes before the whole tree exists and its references are resolved; the caller activates.
  std::vector<bool> rootActive;
};

// Builds the objects of a file at the roots of `scene` (null: of no scene). Malformed content
// throws (std::exception) after destroying what was built.
ObjectTree readObjectTree(const nlohmann::json& file, Scene* scene);
// Roots activated as the file says.
void activateObjectTree(const ObjectTree& tree);
// The file form of these trees.
nlohmann::json writeObjectTree(const std::vector<GameObject*>& roots);

// The file of a scene or template name under `folder` ("Rooms/Sand" is Rooms/Sand.json); nothing
// for names that would leave the folder.
std::optional<std::filesystem::path> objectTreeFile(const std::filesystem::path& folder,
                                                    std::string_view name);
// The parsed file; nothing and an error in the log when it is missing or not valid JSON.
std::optional<nlohmann::json> readObjectTreeFile(const std::filesystem::path& folder,
                                                 std::string_view name, std::string_view kind);

}  // namespace engine
