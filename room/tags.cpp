/*
 * Reads the tags authored into object names. `parse` cuts the text after the first '#' into tags
 * with optional parameters; the other methods search such a list or turn what follows a known
 * prefix in one tag into an id, a number or a turning direction. Names and prefixes match
 * regardless of case, and a tag that does not fit gives None, -1 or an empty result, so a caller
 * can try a reader on a tag of another kind.
 */
#include "room/tags.h"

#include <charconv>

#include "engine/ascii.h"
#include "engine/log.h"
#include "room/utf16_text.h"

namespace {

using engine::lowerAscii;

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string_view trimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Keeps empty parts, so there is at least one: "a,,b" gives "a", "" and "b". The views point into
// the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Only the prefix match ignores case; the rest of the name is handed on as written.
PID idAfter(const Tag& tag, std::string_view prefix) {
  if (!Tags::tagStartsWith(tag, prefix)) return PID::None;
  return PID(tag.name.substr(prefix.size()));
}

// The whole rest must be a number that fits an int, which keeps one-letter prefixes from claiming
// longer words: with "g", "G12" gives 12, but "glass", "g1x" and a bare "g" give -1.
int numberAfter(const Tag& tag, std::string_view prefix) {
  if (!Tags::tagStartsWith(tag, prefix)) return -1;
  const std::string_view rest = std::string_view(tag.name).substr(prefix.size());
  int value = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (rest.empty() || error != std::errc() || end != rest.data() + rest.size()) return -1;
  return value;
}

}  // namespace

// For example, "Box#lid-g2(x, y).001" gives the tag "lid" without properties and the tag "g2" with
// "x" and "y". A name without '#' has no tags, while one that ends in '#' has a single tag with an
// empty name.
std::vector<Tag> Tags::parse(std::string_view objectName) {
  const std::vector<std::string_view> parts = split(objectName, '#');
  if (parts.size() < 2) return {};
  if (parts.size() > 2) {
    engine::log("Object '" + std::string(objectName) + "' has multiple '#' in name!");
  }
  std::string_view list = parts[1];
  // The cut at '.' and the split at '-' come before parentheses are looked at, so a parameter
  // cannot contain either character.
  list = list.substr(0, list.find('.'));

  std::vector<Tag> tags;
  for (const std::string_view piece : split(list, '-')) {
    Tag tag;
    const auto open = piece.find('(');
    if (open == std::string_view::npos) {
      tag.name = piece;
    } else {
      tag.name = piece.substr(0, open);
      // The parameters end before the piece's last character (its ")"); a piece that ends at the
      // "(" has an empty parameter text.
      const std::size_t length = piece.size() >= open + 2 ? piece.size() - open - 2 : 0;
      // Empty parentheses still give one empty property, unlike a tag without parentheses, which
      // has none.
      for (const std::string_view property : split(piece.substr(open + 1, length), ',')) {
        tag.properties.emplace_back(trimSpaces(property));
      }
    }
    tags.push_back(std::move(tag));
  }
  return tags;
}

bool Tags::tagHasName(const Tag& tag, std::string_view name) {
  return equalsIgnoreCase(tag.name, name);
}

bool Tags::tagStartsWith(const Tag& tag, std::string_view prefix) {
  return startsWithIgnoreCase(tag.name, prefix);
}

std::vector<Tag> Tags::getTagsWithName(const std::vector<Tag>& tags, std::string_view name) {
  std::vector<Tag> found;
  for (const Tag& tag : tags) {
    if (tagHasName(tag, name)) found.push_back(tag);
  }
  return found;
}

bool Tags::hasTag(const std::vector<Tag>& tags, std::string_view name) {
  for (const Tag& tag : tags) {
    if (tagHasName(tag, name)) return true;
  }
  return false;
}

PID Tags::segIdFromTag(const Tag& tag) { return idAfter(tag, TAG_SEG); }
PID Tags::slotSegIdFromTag(const Tag& tag) { return idAfter(tag, TAG_SLOT); }
PID Tags::pickupItemIdFromTag(const Tag& tag) { return idAfter(tag, TAG_ITEM); }
PID Tags::pickupItemPowerupIdFromTag(const Tag& tag) { return idAfter(tag, TAG_ITEM_POWERUP); }
PID Tags::putItemIdFromTag(const Tag& tag) { return idAfter(tag, TAG_REQ_ITEM); }
PID Tags::scriptableIdFromTag(const Tag& tag) { return idAfter(tag, TAG_SCRIPTABLE); }
PID Tags::questIdFromTag(const Tag& tag) { return idAfter(tag, TAG_QUEST); }

bool Tags::isItemPartTag(const Tag& tag) { return tagStartsWith(tag, TAG_ITEM_PART); }

// The first match in name order wins.
std::optional<Tag> Tags::getItemPartTag(const std::vector<Tag>& tags) {
  for (const Tag& tag : tags) {
    if (isItemPartTag(tag)) return tag;
  }
  return std::nullopt;
}

int Tags::segPieceGroupIdFromTag(const Tag& tag) { return numberAfter(tag, "g"); }
int Tags::scriptableGroupIdFromTag(const Tag& tag) { return numberAfter(tag, "s"); }
int Tags::doorLockIdFromTag(const Tag& tag) { return numberAfter(tag, TAG_DOOR_LOCK); }

std::pair<int, int> Tags::poofIdsFromTag(const Tag& tag) {
  if (!tagStartsWith(tag, "p")) return {-1, -1};
  // Characters as the authoring tools count them (UTF-16 code units).
  const std::optional<std::u16string> units = Utf16Text::units(tag.name);
  if (!units) {
    engine::logError("Tag '" + tag.name + "' is not valid UTF-8");
    return {-1, -1};
  }
  const std::u16string& name = *units;
  // A digit must follow the "p", which turns away words that merely start with that letter.
  if (name.size() < 2 || name[1] < u'0' || name[1] > u'9') return {-1, -1};
  const int first = name[1] - u'0';
  // Two digits fill both numbers, a single one only the second: "p12" gives {1, 2} and "p7" gives
  // {-1, 7}.
  if (name.size() == 3) return {first, name[2] - u'0'};
  return {-1, first};
}

std::pair<int, DragType> Tags::dragRotTypeFromTag(const Tag& tag) {
  if (!tagStartsWith(tag, TAG_ROT)) return {0, DragType::None};
  std::string rest = tag.name.substr(TAG_ROT.size());
  for (char& c : rest) c = lowerAscii(c);
  // The rest must match a whole word, so "cw" and "ccw" cannot be confused. The number is the sign
  // of the turn, and 0 goes with DragType::None.
  if (rest == "left") return {-1, DragType::RotateHorizontal};
  if (rest == "right") return {1, DragType::RotateHorizontal};
  if (rest == "up") return {1, DragType::RotateVertical};
  if (rest == "down") return {-1, DragType::RotateVertical};
  if (rest == "cw") return {-1, DragType::RotateCircular};
  if (rest == "ccw") return {1, DragType::RotateCircular};
  return {0, DragType::None};
}
