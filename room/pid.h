#pragma once
// The small string ids that name everything placed in a room, and the fixed tables of powerups,
// conditions and room themes.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/object/field.h"

// The id of a segment, item, item part, heap, puzzle, powerup, condition or quest. An id may be
// null (never set) or empty (`None`: the id of a room segment); only `isNone` treats the two alike.
class PID {
 public:
  PID() = default;  // null
  explicit PID(std::string value) : value_(std::move(value)), null_(false) {}
  // A null pointer gives the null id, as a missing string does in scene data.
  explicit PID(const char* value) : value_(value ? value : ""), null_(value == nullptr) {}

  static const PID None;

  static bool isNone(const PID& pid) { return pid.null_ || pid.value_.empty(); }

  bool isNull() const { return null_; }
  // The wrapped string; empty for the null id.
  const std::string& value() const { return value_; }

  // Ordinal and case-sensitive; null equals only null.
  friend bool operator==(const PID& a, const PID& b) {
    return a.null_ == b.null_ && a.value_ == b.value_;
  }

 private:
  std::string value_;
  bool null_ = true;
};

inline const PID PID::None{std::string()};

template <>
struct std::hash<PID> {
  std::size_t operator()(const PID& pid) const noexcept {
    return pid.isNull() ? 0 : std::hash<std::string>{}(pid.value());
  }
};

// The authoring name of a segment or piece template.
struct PName {
  std::string value;
  bool operator==(const PName&) const = default;
};

// The category of a segment, poof or puzzle.
struct PCategory {
  std::string value;
  static const PCategory NONE;
  bool operator==(const PCategory&) const = default;
};

inline const PCategory PCategory::NONE{};

struct PowerupIds {
  static inline const PID Freeze{"Freeze"};
  static inline const PID Dream{"Dream"};
  static inline const PID Fire{"Fire"};
  static inline const PID Squid{"Squid"};
  static inline const PID Shield{"Shield"};
  static inline const PID Quest{"Quest"};
  static inline const PID Pickpocket{"Pickpocket"};
  static inline const PID Daze{"Daze"};
  static inline const PID Bugs{"Bugs"};
  static inline const PID Earthquake{"Earthquake"};

  // The fixed order of the powerups.
  static inline const std::array<PID, 10> list{Freeze, Dream,      Fire, Squid, Shield,
                                               Quest,  Pickpocket, Daze, Bugs,  Earthquake};
};

// The conditions a powerup can leave on a player (Pickpocket is declared before Quest here).
struct ConditionIds {
  static inline const PID Freeze{"Freeze"};
  static inline const PID Dream{"Dream"};
  static inline const PID Fire{"Fire"};
  static inline const PID Squid{"Squid"};
  static inline const PID Shield{"Shield"};
  static inline const PID Pickpocket{"Pickpocket"};
  static inline const PID Quest{"Quest"};
  static inline const PID Daze{"Daze"};
  static inline const PID Bugs{"Bugs"};
  static inline const PID Earthquake{"Earthquake"};
};

// Room themes; a theme's name is also the name of its room scene, and its index in `names` is the
// theme index the match server sends.
struct RoomThemes {
  static constexpr std::string_view WITCH_HOUSE = "WitchHouse";
  static constexpr std::string_view DETECTIVE_OFFICE = "DetectiveOffice";
  static constexpr std::string_view EGYPTIAN_TEMPLE = "EgyptianTemple";
  static constexpr std::string_view PIRATE_SHIP = "PirateShip";
  static constexpr std::string_view WESTERN_SALOON = "WesternSaloon";
  static constexpr std::string_view CASTLE = "Castle";
  static constexpr std::string_view GARAGE = "Garage";
  static constexpr std::string_view SPACESHIP = "Spaceship";
  static constexpr std::string_view KITCHEN = "Kitchen";
  static constexpr std::string_view HOSPITAL = "Hospital";

  static constexpr std::array<std::string_view, 10> names{
      WITCH_HOUSE, DETECTIVE_OFFICE, EGYPTIAN_TEMPLE, PIRATE_SHIP, WESTERN_SALOON,
      CASTLE,      GARAGE,           SPACESHIP,       KITCHEN,     HOSPITAL};
};

// Ids in scene data are plain strings. An id the data leaves out, or writes as "" or null, reads
// as `PID::None`, so scene data never holds a null id.
namespace engine {

template <>
struct FieldTraits<PID> {
  static void write(nlohmann::json& out, PID& value, FieldWriteContext&) { out = value.value(); }
  static void read(const nlohmann::json& in, PID& value, FieldReadContext&) {
    value = in.is_null() ? PID::None : PID(in.get<std::string>());
  }
  static void readAbsent(PID& value) { value = PID::None; }
  static void remap(PID&, const ObjectRemap&) {}
};

template <>
struct FieldTraits<PName> {
  static void write(nlohmann::json& out, PName& value, FieldWriteContext&) { out = value.value; }
  static void read(const nlohmann::json& in, PName& value, FieldReadContext&) {
    value.value = in.is_null() ? std::string() : in.get<std::string>();
  }
  static void remap(PName&, const ObjectRemap&) {}
};

template <>
struct FieldTraits<PCategory> {
  static void write(nlohmann::json& out, PCategory& value, FieldWriteContext&) { out = value.value; }
  static void read(const nlohmann::json& in, PCategory& value, FieldReadContext&) {
    value.value = in.is_null() ? std::string() : in.get<std::string>();
  }
  static void remap(PCategory&, const ObjectRemap&) {}
};

}  // namespace engine
