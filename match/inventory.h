#pragma once
// The local player's inventory: two rows of HUD slots (items and powerups), the flights of icons
// into and out of them, and the records of the room's item heaps and hint pictures. Plain records;
// the room's operations in match/room_inventory.cpp and match/room_item_flights.cpp act on them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/object.h"
#include "engine/ordered_map.h"
#include "engine/render/texture.h"
#include "framework/tween/tween.h"
#include "room/pid.h"

namespace engine {
class RectTransform;
class RawImage;
class Text;
class ParticleSystem;
}  // namespace engine
class SegScriptable;
class SegItem;

// A zoomable hint picture of an item: the hint board it shows (its `hintFor` names the puzzle
// the hint serves), rendered once by the build.
struct ItemZoom {
  PID itemId;
  std::shared_ptr<engine::Texture> texture;
  engine::Ref<SegScriptable> scriptable;
};

struct Powerup {
  PID id;
};

// A quadratic Bezier flight in the units of the flying image's parent rectangle.
struct BezeirPositions {
  engine::Vector2 start;
  engine::Vector2 end;
  engine::Vector2 control;
};

struct BezeirAnim {
  BezeirPositions pos;
  float timestamp = 0.0f;  // game time of the start
  float duration = 0.0f;   // 0 for a flight of no length: it has arrived at once
};

struct Item;

// A flight into or out of a slot; the slot owns it, so it names the slot without owning it.
struct ItemAnim {
  Item* item = nullptr;
  BezeirAnim bezeir;
};

// A picked-up item flying from the room into its slot.
struct ItemPickupAnim : ItemAnim {
  engine::Ref<engine::RawImage> image;  // a temporary copy of the HUD pickup image
};

// A held item flying into the missing-item picture of the zoomed puzzle.
struct PuzzleItemPutAnim : ItemAnim {
  engine::Ref<SegScriptable> scriptable;
  engine::Vector3 startScale;
  engine::Vector3 endScale;
};

// A held item flying to its put target in the room.
struct ItemPutAnim : ItemAnim {
  engine::Ref<SegItem> putItem;
  engine::Vector2 startSize;
  engine::Vector2 endSize;
  bool fadeOut = true;
};

// The bounce of a landed icon: up to 1.5 times, then the same way back.
struct ItemLandAnim {
  Item* item = nullptr;
  std::shared_ptr<CorvelTween::TweenScale> scaleUpTween;
  std::shared_ptr<CorvelTween::TweenScale> scaleDownTween;
};

// An item as carried: the heap id for a heap (None marks a part not yet collected, parts fill
// from index 0), else the item's or powerup's own id as its single part.
struct RawItem {
  PID id;
  std::vector<PID> partsIds;
  std::shared_ptr<Powerup> powerup;  // powerup slots only
};

// One inventory slot with its HUD object.
struct Item : RawItem {
  engine::Ref<engine::RectTransform> transform;
  engine::Vector3 itemPos;  // the anchored position the icon glides to
  engine::Ref<engine::RawImage> image;
  engine::Vector3 imageScale;  // the icon's scale when the slot was made
  std::vector<std::shared_ptr<ItemPickupAnim>> pickupAnims;
  std::vector<std::shared_ptr<ItemLandAnim>> landAnims;
  engine::Ref<engine::Text> counter;
  std::shared_ptr<ItemZoom> zoom;  // its hint view, or null
  std::vector<engine::Ref<engine::ParticleSystem>> collectedAllParticles;
  std::shared_ptr<PuzzleItemPutAnim> putAnim;
  std::shared_ptr<ItemPutAnim> putAnim2;
  std::vector<engine::Ref<SegItem>> segItems;  // the room items it was made from
  // A powerup slot thrown at the opponent and not yet relayed back: game time of the cast, or -1.
  float castPendingSince = -1.0f;
};

// A removed slot shrinking away.
struct ItemDestroyAnim {
  std::shared_ptr<Item> item;
  std::shared_ptr<CorvelTween::TweenScale> scaleDownTween;
};

// A slot refusing a tap: it wiggles about z.
struct ItemFalseAnim {
  std::shared_ptr<Item> item;
  std::shared_ptr<CorvelTween::TweenFloat> rotTween;
};

// The blinking arrows that point a new player at a put target.
struct PutItemHint {
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::RectTransform> transform;
};

struct Inventory {
  static constexpr int ITEM_CAPACITY = 6;
  static constexpr int POWERUP_CAPACITY = 4;

  std::vector<std::shared_ptr<Item>> items;     // slot order
  std::vector<std::shared_ptr<Item>> powerups;  // slot order
  int zoomed = -1;
  std::vector<std::shared_ptr<ItemDestroyAnim>> destroyAnims;
  std::vector<std::shared_ptr<ItemFalseAnim>> falseAnims;
  // Heap id -> the number of its parts; insertion order is read.
  engine::OrderedMap<std::string, int> itemHeapCounts;
  std::vector<std::shared_ptr<ItemZoom>> itemZooms;
  // The slots' glide velocities (item slots, powerup slots).
  std::array<float, ITEM_CAPACITY> itemSlotsVels{};
  std::array<float, POWERUP_CAPACITY> powerSlotsVels{};
};
