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
// keys are its fields by name. A specialised transform is listed among the components by its type.
//
// A reference names an object by its path from a root of the same file and a component on it by
// type: {"ref": "Room/Desk/Drawer", "component": "AudioSource"}. Where siblings share a name, a
// step of the path may say which of them it means, counted from 0 among those of that name, and
// where the object holds several components of the type, "index" says which:
// {"ref": ["Room", "Desk", ["Drawer", 1]], "component": "AudioSource", "index": 1}. The writer
// puts the exact form wherever names or types repeat. A reference must find exactly one object
// and one component: one that finds none, or more than one, fails the whole read.
//
// Plain records shared by several fields are declared once, by name, under the file's
// "records" ({"records": {"Drawers": {fields...}}, "roots": [...]}) and named by the fields as
// {"record": "Drawers"}; see SharedRecord in engine/object/field.h.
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

// Builds the objects of a file at the roots of `scene` (null: of no scene). Malformed content,
// and a reference or shared record that cannot be resolved, throws (std::exception; FieldError
// for fields, naming `source`, the object and the field) after destroying what was built.
// Includes of templates (scene_includes.h) are expanded first, from data/templates/ of the data
// root; one that fails throws IncludeError.
ObjectTree readObjectTree(const nlohmann::json& file, Scene* scene,
                          std::string_view source = "Object tree");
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
