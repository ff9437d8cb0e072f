/*
 * Turns a live room scene into one text whose wording and order are the format, so changing either
 * changes the digest of an otherwise equal room. `text` takes the roots once and goes over them
 * twice: writeObject for poses, then collect and writePieces for run-time state, with the build's
 * own fields between the two. References are written as places in the tree, since memory addresses
 * differ from run to run. `text` only reads the room and adds no hash; a caller passes the result
 * to fnv1a64 and hashText.
 */
#include "match/room_digest.h"

#include <bit>
#include <cstdio>

#include "engine/scene/scene.h"
#include "match/room.h"

namespace RoomDigest {

namespace {

// The vector (1, 0, -2) becomes "3f800000 00000000 c0000000".
void appendVector(std::string& out, const engine::Vector3& v) {
  out += floatBits(v.x) + ' ' + floatBits(v.y) + ' ' + floatBits(v.z);
}

// A quaternion and its negation turn an object alike but give different texts here, since the four
// parts are written as stored.
void appendQuaternion(std::string& out, const engine::Quaternion& q) {
  out += floatBits(q.x) + ' ' + floatBits(q.y) + ' ' + floatBits(q.z) + ' ' + floatBits(q.w);
}

// Passes the path down instead of asking objectPath for each object. Both must number children
// alike, or a reference in a later section would not match the object's line here.
void writeObject(std::string& out, const engine::GameObject& object, const std::string& path) {
  const engine::Transform& t = *object.transform();
  out += path + (object.activeSelf() ? " active" : " inactive") + " local ";
  appendVector(out, t.localPosition());
  out += " rot ";
  appendQuaternion(out, t.localRotation());
  out += " world ";
  appendVector(out, t.position());
  out += '\n';
  for (int i = 0; i < t.childCount(); ++i) {
    const engine::GameObject& child = *t.getChild(i)->gameObject();
    writeObject(out, child, path + '/' + child.name() + '[' + std::to_string(i) + ']');
  }
}

// Every object below the roots, in the walk's order.
void collect(std::vector<engine::GameObject*>& out, engine::GameObject* object) {
  // Parent before children and children by index, as writeObject does, so the pieces section
  // follows the order of the objects section.
  out.push_back(object);
  engine::Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) collect(out, t->getChild(i)->gameObject());
}

// An empty list gives "[]", and an empty reference keeps its place as "null", so the entries after
// it do not move up. The branch is settled at compile time, because objectPath takes no component.
template <class T>
std::string refList(const std::vector<engine::Ref<T>>& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ", ";
    const T* item = list[i].get();
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      out += componentPath(item);
    } else {
      out += objectPath(item);
    }
  }
  return out + "]";
}

// The quotes keep a texture that is named null apart from no texture, which is the bare word.
std::string textureName(const std::shared_ptr<engine::Texture>& texture) {
  return texture ? '"' + texture->name() + '"' : std::string("null");
}

std::string textures(const TextureList& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + textureName(list[i]);
  return out + "]";
}

std::string counters(const SegPieceCounters& c) {
  return std::to_string(c.enable) + ' ' + std::to_string(c.disable) + ' ' + std::to_string(c.show) + ' ' +
         std::to_string(c.hide) + ' ' + std::to_string(c.play);
}

// The run-time state of the object's segment and pieces: what the build sets or a finished
// piece changes.
void writePieces(std::string& out, const engine::GameObject& object) {
  for (engine::Component* component : object.components()) {
    if (const auto* seg = dynamic_cast<const Segment*>(component)) {
      out += componentPath(seg) + " mySlot " + componentPath(seg->mySlot.get()) + " behindEnabler " +
             (seg->behindEnabler ? "1" : "0") + '\n';
      continue;
    }
    const auto* piece = dynamic_cast<const SegPiece*>(component);
    if (!piece) continue;
    out += componentPath(piece) + " finished " + (piece->finished ? "1" : "0") + " counters " +
           counters(piece->counters) + " inCamArea " + componentPath(piece->inCamArea.get());
    // At most one branch runs. A piece of another kind ends its line after the common part.
    if (const auto* slot = dynamic_cast<const SegSlot*>(piece)) {
      out += " assignedSeg " + componentPath(slot->assignedSeg.get());
    } else if (const auto* area = dynamic_cast<const SegCamArea*>(piece)) {
      out += " links " + refList(area->links) + " interactables " + refList(area->interactables);
    } else if (const auto* anim = dynamic_cast<const SegAnimation*>(piece)) {
      out += std::string(" switchable ") + (anim->switchable ? "1" : "0");
    } else if (const auto* s = dynamic_cast<const SegScriptable*>(piece)) {
      out += " difficulty " + std::to_string(s->difficulty) + " initialized " + (s->initialized ? "1" : "0") +
             " missingItems " + refList(s->missingItems) + " hintedBy " + componentPath(s->hintedBy.get()) +
             " hintFor " + componentPath(s->hintFor.get()) + " texture " + textureName(s->selectedTexture);
    }
    out += '\n';
  }
}

}  // namespace

// Empty text returns the starting value unchanged. The product is meant to overflow: unsigned
// arithmetic wraps at 64 bits on every platform.
std::uint64_t fnv1a64(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    // Plain char is signed on some platforms. Without the cast a byte such as 0xe9 would widen to
    // 0xffffffffffffffe9 there and give another hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string floatBits(float value) {
  // Eight digits and the terminator; the zero padding keeps the width fixed, so 1.0 is "3f800000"
  // and 0 is "00000000".
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
  return buffer;
}

std::string hashText(std::uint64_t hash) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

std::string objectPath(const engine::GameObject* object) {
  if (!object) return "null";
  std::string path;
  // Climbs from the object to its root, putting each step in front: "Desk[1]" first, then
  // "Room[0]/Desk[1]". A step is never empty, as it has its brackets, so an empty path means the
  // first turn.
  for (const engine::Transform* t = object->transform(); t; t = t->parent()) {
    const std::string step = t->gameObject()->name() + '[' + std::to_string(t->getSiblingIndex()) + ']';
    path = path.empty() ? step : step + '/' + path;
  }
  return path;
}

std::string componentPath(const engine::Component* component) {
  if (!component) return "null";
  return objectPath(component->gameObject()) + ':' + component->type().name();
}

void writeObjects(std::string& out, const std::vector<engine::GameObject*>& roots) {
  for (std::size_t i = 0; i < roots.size(); ++i) {
    // The position in `roots` serves as the root's index, so the list must be in scene order to
    // agree with objectPath.
    writeObject(out, *roots[i], roots[i]->name() + '[' + std::to_string(i) + ']');
  }
}

std::string text(const Room& room, const std::vector<RoomDraw>& draws) {
  std::string out = "objects\n";
  const engine::Scene* scene = room.gameObject()->scene();
  const std::vector<engine::GameObject*> roots =
      scene ? scene->rootObjects() : std::vector<engine::GameObject*>{room.gameObject()->transform()->root()->gameObject()};
  writeObjects(out, roots);

  out += "build\n";
  // The hash comes from the static roomParams, not from this room, so the text has to be taken
  // before the next hand-over overwrites it.
  out += "seed " + std::to_string(room.seed) + "\nroomDataIndex " + std::to_string(room.roomDataIndex) + "\nhash " +
         std::to_string(Room::roomParams.hash) + '\n';
  out += "segList " + refList(room.segList) + '\n';
  out += "roomSegList [";
  for (std::size_t i = 0; i < room.roomSegList.size(); ++i) {
    const Room::RoomSegEntry& entry = room.roomSegList[i];
    out += (i ? ", " : "") + componentPath(entry.roomSlot.get()) + " = " + componentPath(entry.seg.get());
  }
  out += "]\n";
  out += "activeSegList " + refList(room.activeSegList) + '\n';
  out += "doorSeg " + componentPath(room.doorSeg.get()) + '\n';
  out += "questPoofs [";
  for (std::size_t i = 0; i < room.questPoofs.size(); ++i) out += (i ? ", " : "") + refList(room.questPoofs[i]);
  out += "]\n";
  out += "itemKeyID \"" + room.itemKeyID.value() + "\"\n";
  out += "autoplaySegAnims " + refList(room.autoplaySegAnims) + '\n';
  out += "autoplayRoomAnims " + refList(room.autoplayRoomAnims) + '\n';
  out += "moveCameras " + refList(room.moveCameras) + '\n';
  out += "exitTT " + componentPath(room.exitTT.get()) + '\n';
  out += "exitCamTransform " + objectPath(room.exitCamTransform.get()) + '\n';
  out += "penaltyPuzzleSegProps " + refList(room.penaltyPuzzleSegProps) + '\n';
  out += "svgTextures " + textures(room.svgTextures) + '\n';
  out += "svgTexturesBorder " + textures(room.svgTexturesBorder) + '\n';
  out += "maxPoints " + std::to_string(room.player.progress.maxPoints) + '\n';
  out += "itemHeapCounts [";
  bool first = true;
  for (const auto& [heap, count] : room.player.inventory.itemHeapCounts) {
    out += (first ? "" : ", ") + heap + ' ' + std::to_string(count);
    first = false;
  }
  out += "]\n";
  out += "itemZooms [";
  for (std::size_t i = 0; i < room.player.inventory.itemZooms.size(); ++i) {
    const ItemZoom* zoom = room.player.inventory.itemZooms[i].get();
    out += i ? ", " : "";
    out += zoom ? zoom->itemId.value() + ' ' + textureName(zoom->texture) + ' ' + componentPath(zoom->scriptable.get())
                : std::string("null");
  }
  out += "]\n";
  out += "totalPoofs " + std::to_string(room.analyticData.totalPoofs) + '\n';

  out += "pieces\n";
  std::vector<engine::GameObject*> objects;
  // collect ignores active flags, so pieces on switched-off objects are written too.
  for (engine::GameObject* root : roots) collect(objects, root);
  for (const engine::GameObject* object : objects) writePieces(out, *object);

  out += "draws\n";
  // Kept in draw order: the first line that differs shows where two builds part.
  for (const RoomDraw& draw : draws) {
    out += std::to_string(draw.min) + ' ' + std::to_string(draw.max) + ' ' + std::to_string(draw.result) + '\n';
  }
  return out;
}

}  // namespace RoomDigest
