#pragma once
// Tags in scene object names: everything after a "#" is a "-"-separated list of tags, each a name
// with optional parameters in parentheses ("Drawer#seg(ab)-hang.001"). Names compare ignoring
// ASCII case; ids read from a tag keep their case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "room/pid.h"

struct Tag {
  std::string name;                     // as written, with any id or number glued to it
  std::vector<std::string> properties;  // the parameters in parentheses, trimmed of spaces
};

// How an animation answers a finger.
enum class DragType : std::int32_t {
  None = 0,
  Movement = 1,
  RotateHorizontal = 2,
  RotateVertical = 3,
  RotateCircular = 4,
  Click = 5,
};

struct Tags {
  static constexpr std::string_view TAG_DISABLED = "disabled";
  static constexpr std::string_view TAG_ROOM_SEG = "roomseg";
  static constexpr std::string_view TAG_ROOM_SLOT = "roomslot";
  static constexpr std::string_view TAG_ROOM_SEG_DOOR = "roomsegdoor";
  static constexpr std::string_view TAG_ROOM_SLOT_DOOR = "roomslotdoor";
  static constexpr std::string_view TAG_SEG = "seg";
  static constexpr std::string_view TAG_SLOT = "slot";
  static constexpr std::string_view TAG_ITEM = "item";
  static constexpr std::string_view TAG_ITEM_POWERUP = "itempowerup";
  static constexpr std::string_view TAG_ITEM_PART = "part";
  static constexpr std::string_view TAG_REQ_ITEM = "reqitem";
  static constexpr std::string_view TAG_SCRIPTABLE = "script";
  static constexpr std::string_view TAG_HINT_FOR = "hintfor";
  static constexpr std::string_view TAG_EXIT = "exit";
  static constexpr std::string_view TAG_HANG = "hang";
  static constexpr std::string_view TAG_POOF = "poof";
  static constexpr std::string_view TAG_NO_POOF = "nopoof";
  static constexpr std::string_view TAG_LINK = "link";
  static constexpr std::string_view TAG_GOTO = "goto";
  static constexpr std::string_view TAG_KILL_CAM = "killcam";
  static constexpr std::string_view TAG_NO_SHADOW = "noshadow";
  static constexpr std::string_view TAG_ONLY_SHADOW = "onlyshadow";
  static constexpr std::string_view TAG_COLLIDER = "collider";
  static constexpr std::string_view TAG_MESH_COLLIDER = "meshcoll";
  static constexpr std::string_view TAG_BLOCKER = "blocker";
  static constexpr std::string_view TAG_CAM_BLOCK = "camblock";
  static constexpr std::string_view TAG_ENABLE = "enable";
  static constexpr std::string_view TAG_DISABLE = "disable";
  static constexpr std::string_view TAG_SHOW = "show";
  static constexpr std::string_view TAG_HIDE = "hide";
  static constexpr std::string_view TAG_PLAY = "play";
  static constexpr std::string_view TAG_SYNC = "sync";
  static constexpr std::string_view TAG_PUT_ANIM = "putanim";
  static constexpr std::string_view TAG_HOP_ANIM = "hopanim";
  static constexpr std::string_view TAG_FLOOR = "floor";
  static constexpr std::string_view TAG_FLOOR_EXIT = "floorexit";
  static constexpr std::string_view TAG_POWERBOX = "powerbox";
  static constexpr std::string_view TAG_ANIMENABLER = "animenabler";
  static constexpr std::string_view TAG_QUEST = "quest";
  static constexpr std::string_view TAG_DOOR_LOCK = "lock";
  static constexpr std::string_view TAG_ALLOW_REPEAT = "repeat";
  static constexpr std::string_view TAG_STEADY = "steady";
  static constexpr std::string_view TAG_ROT = "rot";
  static constexpr std::string_view TAG_CLICK = "click";
  static constexpr std::string_view TAG_LOOP = "loop";
  static constexpr std::string_view TAG_DURATION = "duration";
  static constexpr std::string_view TAG_NO_SNAP = "nosnap";
  static constexpr std::string_view TAG_AUTOPLAY = "autoplay";
  static constexpr std::string_view TAG_HOTSPOT = "hotspot";

  // The tags of an object name; empty when the name has no "#". Only the text between the first
  // and a second "#" counts (a second "#" is logged), and only up to its first ".".
  static std::vector<Tag> parse(std::string_view objectName);

  static bool tagHasName(const Tag& tag, std::string_view name);
  static bool tagStartsWith(const Tag& tag, std::string_view prefix);
  static std::vector<Tag> getTagsWithName(const std::vector<Tag>& tags, std::string_view name);
  static bool hasTag(const std::vector<Tag>& tags, std::string_view name);

  // The rest of the name after the prefix; `PID::None` when the name does not start with it.
  static PID segIdFromTag(const Tag& tag);
  static PID slotSegIdFromTag(const Tag& tag);
  static PID pickupItemIdFromTag(const Tag& tag);  // "item": also matches "itempowerup..."
  static PID pickupItemPowerupIdFromTag(const Tag& tag);
  static PID putItemIdFromTag(const Tag& tag);
  static PID scriptableIdFromTag(const Tag& tag);
  static PID questIdFromTag(const Tag& tag);

  static bool isItemPartTag(const Tag& tag);
  static std::optional<Tag> getItemPartTag(const std::vector<Tag>& tags);

  // The decimal integer after "g", "s" or "lock"; -1 when there is no such prefix or number.
  static int segPieceGroupIdFromTag(const Tag& tag);
  static int scriptableGroupIdFromTag(const Tag& tag);
  static int doorLockIdFromTag(const Tag& tag);

  // (group, index) of a "p" tag: "p12" gives (1, 2), "p7" gives (-1, 7), others (-1, -1).
  static std::pair<int, int> poofIdsFromTag(const Tag& tag);
  // (direction, drag type) of a "rot" tag.
  static std::pair<int, DragType> dragRotTypeFromTag(const Tag& tag);
};
