#pragma once
// The digest of a built room: one text naming every object of the room scene with its pose and
// everything the build filled, and the 64-bit FNV-1a of that text. Both players' clients build
// the same room from one tree and seed, so two builds, toolchains or machines that disagree
// anywhere give two texts. Floats are written as their bit patterns: nothing is rounded away.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine
class Room;

// One draw of the build's seeded generator, as the room reports it.
struct RoomDraw {
  int min{};
  int max{};
  int result{};
  bool operator==(const RoomDraw&) const = default;
};

namespace RoomDigest {

// 64-bit FNV-1a over the bytes of the text.
std::uint64_t fnv1a64(std::string_view text);
// The float's bits as eight lower-case hex digits (so -0 and 0, and each NaN, stay apart).
std::string floatBits(float value);
// The object's path: from its root down, each step its name and, in brackets, its index among
// its siblings (a root's among its scene's roots): "Room[0]/Layout[2]/Desk#roomseg[0]". "null"
// for none.
std::string objectPath(const engine::GameObject* object);
// A component as its object's path and its type: "Room[0]/Desk[1]:Segment"; "null" for none.
std::string componentPath(const engine::Component* component);
// One line per object of the trees, roots in order and depth first, inactive ones included: the
// path, the object's own active flag, local position and rotation, world position.
void writeObjects(std::string& out, const std::vector<engine::GameObject*>& roots);
// The digest text of the room's scene after a build: its objects, the room's build state in the
// order the build fills it, every piece's run-time state, and the build's draws.
std::string text(const Room& room, const std::vector<RoomDraw>& draws);
// The hash as sixteen lower-case hex digits.
std::string hashText(std::uint64_t hash);

}  // namespace RoomDigest
