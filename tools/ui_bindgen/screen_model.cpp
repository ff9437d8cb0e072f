/*
 * Turns the JSON of a scene or template into a Screen, the list of objects that a binding class
 * gets as fields. readScreen finds the root object by its path, settles the root's kind and lets
 * Walk descend from there, adding a field for each object that boundKind gives a kind. groupLists
 * then gathers fields that differ only in a trailing number into arrays, so it has to run after
 * the walk. Input that would give an ambiguous or uncompilable binding stops the run with a
 * BindgenError that names the source and the path.
 */
#include "tools/ui_bindgen/screen_model.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace bindgen {

namespace {

struct KindInfo {
  Kind kind;
  std::string_view name;
  std::string_view type;
  std::string_view header;
};

// The rows stand in the order of the Kind enumerators, because info() indexes by the enumerator's
// value. A row out of place would give one kind the name, type and header of another.
constexpr std::array<KindInfo, 12> kKinds{{
    {Kind::Canvas, "canvas", "engine::Canvas", "engine/ui/canvas.h"},
    {Kind::Button, "button", "engine::Button", "engine/ui/selectable.h"},
    {Kind::Toggle, "toggle", "engine::Toggle", "engine/ui/selectable.h"},
    {Kind::ToggleGroup, "toggle group", "engine::ToggleGroup", "engine/ui/selectable.h"},
    {Kind::InputField, "input field", "engine::InputField", "engine/ui/selectable.h"},
    {Kind::ScrollRect, "scroll list", "engine::ScrollRect", "engine/ui/scroll_rect.h"},
    {Kind::ParticleSystem, "particle effect", "engine::ParticleSystem", "engine/render/particle_system.h"},
    {Kind::RichText, "rich text", "engine::Text", "engine/ui/graphic.h"},
    {Kind::PlainText, "plain text", "engine::Text", "engine/ui/graphic.h"},
    {Kind::RawImage, "raw image", "engine::RawImage", "engine/ui/graphic.h"},
    {Kind::Image, "image", "engine::Image", "engine/ui/graphic.h"},
    {Kind::RectTransform, "rectangle transform", "engine::RectTransform", "engine/ui/rect_transform.h"},
}};

const KindInfo& info(Kind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// The longer marker comes before its own prefix. With "#gen" first, "Title#gen-off" would shrink
// to "Title-off", which is no identifier.
constexpr std::array<std::string_view, 3> kMarkers{"#gen-off", "#gen", "#off"};

// Names a generated class already uses for itself.
const std::set<std::string, std::less<>> kReserved{"root", "init", "instance", "isInitialized",
                                                    "kBoundObjects", "kArrays", "bind"};

// The transparent comparator lets isIdentifier look up a string_view without building a string.
const std::set<std::string, std::less<>> kKeywords{
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
    "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};

// Accepts ASCII letters, digits and underscores with no digit in front. An object "2" with a child
// "Icon" gives "2_Icon", which is refused.
bool isIdentifier(std::string_view name) {
  if (name.empty()) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letter(name.front())) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  // Names with a double underscore anywhere are the compiler's, but the number rule makes them
  // (`CardsCount9__List`), and they compile; only keywords are refused.
  return !kKeywords.contains(name);
}

// The marker must end the object's name. "#off" does not count here; fieldName merely strips it.
bool hasGenMarker(std::string_view name) {
  return name.ends_with("#gen") || name.ends_with("#gen-off");
}

std::string error(std::string_view source, std::string_view path, std::string_view what) {
  return std::string(source) + ": " + std::string(path) + ": " + std::string(what);
}

// A missing or malformed list counts as no children. The empty array is static because callers
// keep the returned reference.
const nlohmann::json& childrenOf(const nlohmann::json& object) {
  static const nlohmann::json none = nlohmann::json::array();
  auto found = object.find("children");
  return found != object.end() && found->is_array() ? *found : none;
}

// `at` is the path to report, mostly the parent's, since an object without a name has no path of
// its own. A list entry that is no object fails here too, as find gives end() on it.
std::string nameOf(const nlohmann::json& object, std::string_view source, std::string_view at) {
  auto found = object.find("name");
  if (found == object.end() || !found->is_string()) {
    throw BindgenError(error(source, at, "an object without a name"));
  }
  return found->get<std::string>();
}

// The kinds an object could be bound as, before the rule that a control beats an image.
std::vector<Kind> candidateKinds(const nlohmann::json& object) {
  std::vector<Kind> kinds;
  auto components = object.find("components");
  if (components == object.end() || !components->is_array()) return kinds;
  for (const nlohmann::json& component : *components) {
    // Malformed component entries are passed over, and types not named below, such as
    // RectTransform, add no candidate.
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) continue;
    const std::string type = component["type"].get<std::string>();
    std::optional<Kind> kind;
    if (type == "Canvas") kind = Kind::Canvas;
    else if (type == "Button") kind = Kind::Button;
    else if (type == "Toggle") kind = Kind::Toggle;
    else if (type == "ToggleGroup") kind = Kind::ToggleGroup;
    else if (type == "InputField") kind = Kind::InputField;
    else if (type == "ScrollRect") kind = Kind::ScrollRect;
    else if (type == "ParticleSystem") kind = Kind::ParticleSystem;
    else if (type == "RawImage") kind = Kind::RawImage;
    else if (type == "Image") kind = Kind::Image;
    else if (type == "Text") {
      // Text counts as rich unless "richText" is explicitly false; a missing or non-boolean value
      // means rich. scaffold writes that false for plain text, so its output reads back as the
      // same kind.
      auto rich = component.find("richText");
      kind = (rich == component.end() || !rich->is_boolean() || rich->get<bool>()) ? Kind::RichText
                                                                                  : Kind::PlainText;
    }
    // Each kind is listed once, so two components of one kind do not look like a conflict to
    // boundKind.
    if (kind && std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) kinds.push_back(*kind);
  }
  return kinds;
}

// The kinds that outrank an Image on the same object. Canvas is not among them, so a Canvas beside
// an Image counts as two candidates in boundKind.
bool isControl(Kind kind) {
  return kind == Kind::Button || kind == Kind::Toggle || kind == Kind::ToggleGroup ||
         kind == Kind::InputField || kind == Kind::ScrollRect;
}

bool hasRectTransform(const nlohmann::json& object) {
  auto components = object.find("components");
  if (components == object.end() || !components->is_array()) return false;
  // The is_object test comes first because value() throws on anything that is no object.
  return std::any_of(components->begin(), components->end(), [](const nlohmann::json& c) {
    return c.is_object() && c.value("type", std::string()) == "RectTransform";
  });
}

// The kind an object is bound as, or nothing.
std::optional<Kind> boundKind(const nlohmann::json& object, std::string_view name,
                              std::string_view source, std::string_view path) {
  std::vector<Kind> kinds = candidateKinds(object);
  // Image with Button leaves Button. Image with Text has no control to outrank the image, so both
  // remain and the object is refused below, as is Button with Toggle.
  if (std::any_of(kinds.begin(), kinds.end(), isControl)) std::erase(kinds, Kind::Image);
  if (kinds.size() > 1) {
    std::string list;
    for (Kind kind : kinds) list += (list.empty() ? "" : ", ") + std::string(kindName(kind));
    throw BindgenError(error(source, path, "two candidate kinds (" + list + ")"));
  }
  if (kinds.size() == 1) return kinds.front();
  // The marker matters only for an object without a candidate: a marked Button is still bound as a
  // button, while a marked bare rectangle becomes a RectTransform field.
  if (hasGenMarker(name)) {
    if (!hasRectTransform(object)) {
      throw BindgenError(error(source, path, "marked to be bound as a rectangle but has no RectTransform"));
    }
    return Kind::RectTransform;
  }
  return std::nullopt;
}

// A depth-first walk that appends to screen.fields in file order, a parent before its children. It
// keeps a reference to the screen and a view of the source name, so both must outlive it.
struct Walk {
  std::string_view source;
  Screen& screen;
  std::map<std::string, std::string, std::less<>> pathOfField;  // field name -> its path

  // All checks run before the field is added, so a refused name leaves the screen's list
  // unchanged.
  void addField(std::string name, Kind kind, std::string path) {
    if (name == "root" || kReserved.contains(name)) {
      throw BindgenError(error(source, path, "gives the field name '" + name + "', which the binding class uses itself"));
    }
    if (!isIdentifier(name)) {
      throw BindgenError(error(source, path, "gives the field name '" + name + "', which is no C++ identifier"));
    }
    // Different paths can flatten to one name: "A/B" and "A_B" both give A_B. The map keeps the
    // first path for the message, and takes copies because name and path are moved from
    // afterwards.
    auto [at, added] = pathOfField.emplace(name, path);
    if (!added) {
      throw BindgenError(error(source, path, "gives the field name '" + name + "', as '" + at->second + "' does"));
    }
    screen.fields.push_back({std::move(name), kind, std::move(path)});
  }

  // Binds what lies below `object`; true when anything at or below it is bound.
  bool below(const nlohmann::json& object, const std::string& path, const std::string& relative) {
    const nlohmann::json& children = childrenOf(object);
    std::map<std::string, int, std::less<>> seen;
    // Counted before the descent, so that the first of two same-named siblings is already known to
    // have a twin.
    for (const nlohmann::json& child : children) ++seen[nameOf(child, source, path)];
    bool anyBound = false;
    for (const nlohmann::json& child : children) {
      std::string name = nameOf(child, source, path);
      std::string childPath = path.empty() ? name : path + "/" + name;
      std::string childRelative = relative.empty() ? name : relative + "/" + name;
      // Twins are harmless while nothing at or below them is bound. Each twin is asked for itself,
      // so a bound second one is refused even when the first holds nothing.
      if (seen[name] > 1 && binds(child, name, childPath)) {
        throw BindgenError(error(source, childPath, "same-named siblings on a bound path (the lookup takes the first)"));
      }
      bool bound = false;
      // The field name comes from the path below the root, the lookup path from the mount. Below
      // the mount "Hud/Panel", a child "Title" gives the field Title with the path
      // "Hud/Panel/Title"; in a template the path is just "Title".
      if (std::optional<Kind> kind = boundKind(child, name, source, childPath)) {
        addField(fieldName(childRelative), *kind,
                 screen.kind == BindingKind::Template ? childRelative : childPath);
        bound = true;
      }
      // The descent goes on below a bound object too, so the label inside a button gets its own
      // field.
      if (below(child, childPath, childRelative)) bound = true;
      anyBound = anyBound || bound;
    }
    return anyBound;
  }

  // Whether anything at or below the object is bound.
  bool binds(const nlohmann::json& object, const std::string& name, const std::string& path) const {
    if (boundKind(object, name, source, path)) return true;
    for (const nlohmann::json& child : childrenOf(object)) {
      std::string childName = nameOf(child, source, path);
      if (binds(child, childName, path + "/" + childName)) return true;
    }
    return false;
  }
};

// Number order of `_List` members: an unnumbered member first, then by value (of any length).
bool numberBefore(const std::string& a, const std::string& b) {
  // Two empty numbers compare as equal, which the strict ordering of the sort needs.
  if (a.empty() || b.empty()) return a.empty() && !b.empty();
  auto trim = [](const std::string& digits) {
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
  };
  // Without leading zeros a shorter number is the smaller one and equal lengths compare as text,
  // so no conversion can overflow. "007" becomes "7" and comes before "12"; "10" comes after "9".
  std::string x = trim(a), y = trim(b);
  return x.size() != y.size() ? x.size() < y.size() : x < y;
}

}  // namespace

std::string_view kindName(Kind kind) { return info(kind).name; }
std::string_view kindType(Kind kind) { return info(kind).type; }
std::string_view kindHeader(Kind kind) { return info(kind).header; }

std::optional<Kind> kindFromName(std::string_view name) {
  for (const KindInfo& kind : kKinds) {
    if (kind.name == name) return kind.kind;
  }
  return std::nullopt;
}

// The names must match exactly; anything else gives nothing, which the command line tool reports
// as an unknown kind.
std::optional<BindingKind> bindingKindFromName(std::string_view name) {
  if (name == "static") return BindingKind::Static;
  if (name == "self-initialising") return BindingKind::SelfInitialising;
  if (name == "component-hosted") return BindingKind::ComponentHosted;
  if (name == "template") return BindingKind::Template;
  return std::nullopt;
}

// "Top Bar/Score Text#gen" becomes "TopBar_ScoreText". Markers go wherever they stand, since a
// marked parent leaves its own in the middle of the path. Other characters stay, so a hyphen
// survives to be refused by isIdentifier.
std::string fieldName(std::string_view relativePath) {
  std::string name(relativePath);
  for (std::string_view marker : kMarkers) {
    // The search resumes at the place of the cut, so a marker that forms when the text closes up
    // is removed as well.
    for (std::size_t at = name.find(marker); at != std::string::npos; at = name.find(marker, at)) {
      name.erase(at, marker.size());
    }
  }
  std::erase(name, ' ');
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// rootPath finds the object inside this file, while mountPath is where the lookup will find it at
// run time. Errors met while walking the root path show the file's path, those from below the root
// the mounted one.
Screen readScreen(const nlohmann::json& file, std::string_view source, std::string className,
                  BindingKind kind, std::string_view rootPath, std::string_view mountPath) {
  Screen screen;
  screen.className = std::move(className);
  screen.kind = kind;
  screen.source = std::string(source);
  screen.rootPath = std::string(rootPath);
  // Without a mount path, the object is looked up where it stands in the file.
  screen.mountPath = std::string(mountPath.empty() ? rootPath : mountPath);

  if (!file.is_object() || !file.contains("roots") || !file["roots"].is_array()) {
    throw BindgenError(error(source, rootPath, "the file has no \"roots\" list"));
  }
  // The root path, part by part from the file's roots; a part shared by siblings is refused as
  // anywhere else on a bound path.
  const nlohmann::json* at = nullptr;
  std::string walked;
  std::size_t start = 0;
  // The <= lets an empty path run once, looking for a root with an empty name, so `at` is set
  // whenever the loop ends without an error. A trailing slash likewise asks for a child with an
  // empty name.
  while (start <= rootPath.size()) {
    std::size_t slash = rootPath.find('/', start);
    std::string part(rootPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    const nlohmann::json& siblings = at ? childrenOf(*at) : file["roots"];
    const nlohmann::json* next = nullptr;
    int count = 0;
    for (const nlohmann::json& candidate : siblings) {
      if (nameOf(candidate, source, walked) != part) continue;
      if (!next) next = &candidate;
      // Counting goes on past the first match, because a twin on the root path is refused whether
      // or not it holds anything bound.
      ++count;
    }
    walked += (walked.empty() ? "" : "/") + part;
    if (!next) throw BindgenError(error(source, walked, "root path missing"));
    if (count > 1) {
      throw BindgenError(error(source, walked, "same-named siblings on a bound path (the lookup takes the first)"));
    }
    at = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }

  const nlohmann::json& rootObject = *at;
  const std::string rootName = nameOf(rootObject, source, walked);
  if (kind == BindingKind::Template) {
    // A template's root has an empty path, since its fields are looked up relative to it. Without
    // a kind of its own, the root stays unset.
    if (std::optional<Kind> rootKind = boundKind(rootObject, rootName, source, walked)) {
      screen.root = Field{"root", *rootKind, ""};
    }
  } else {
    // A screen's root is its canvas; a panel without one (an editing tool's) is bound as its own
    // kind, or as its rectangle.
    std::vector<Kind> kinds = candidateKinds(rootObject);
    // The raw candidates are searched rather than boundKind asked, so a Canvas wins on the root
    // even beside an Image, a pair that boundKind would refuse.
    bool canvas = std::find(kinds.begin(), kinds.end(), Kind::Canvas) != kinds.end();
    if (!canvas && !hasRectTransform(rootObject)) {
      throw BindgenError(error(source, walked, "a screen's root needs a Canvas or a RectTransform"));
    }
    Kind rootKind = Kind::Canvas;
    // The check above has made sure of a RectTransform, so the fallback names a component that is
    // there.
    if (!canvas) rootKind = boundKind(rootObject, rootName, source, walked).value_or(Kind::RectTransform);
    screen.root = Field{"root", rootKind, screen.mountPath};
  }
  Walk walk{source, screen, {}};
  // The relative path starts empty, which keeps the root's own name out of the field names.
  walk.below(rootObject, screen.mountPath, "");
  screen.lists = groupLists(screen.fields, source);
  return screen;
}

// Slot10, Slot and Slot2 form "Slot_List" with the members Slot, Slot2, Slot10. The members point
// into `fields`, which must stay unchanged during the call.
std::vector<ListGroup> groupLists(const std::vector<Field>& fields, std::string_view source) {
  struct Member {
    std::string number;
    const Field* field;
  };
  // The map sorts by name, so this list keeps the order in which the short names first appear, and
  // the arrays come out in that order.
  std::vector<std::string> order;
  std::map<std::string, std::vector<Member>, std::less<>> groups;
  for (const Field& field : fields) {
    // Splits off the trailing digits: "Slot12" gives "Slot" and "12", while "Slot" gives an empty
    // number.
    std::size_t end = field.name.find_last_not_of("0123456789");
    std::string shortName = field.name.substr(0, end + 1);
    std::string number = field.name.substr(end + 1);
    auto [at, added] = groups.try_emplace(shortName);
    if (added) order.push_back(shortName);
    at->second.push_back({number, &field});
  }
  std::set<std::string, std::less<>> names;
  for (const Field& field : fields) names.insert(field.name);

  std::vector<ListGroup> lists;
  for (const std::string& shortName : order) {
    std::vector<Member>& members = groups[shortName];
    // A single field makes no array, even when its name ends in a number.
    if (members.size() < 2) continue;
    // The stable sort keeps file order for equal numbers, such as Slot1 and Slot01.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return numberBefore(a.number, b.number); });
    ListGroup list{shortName + "_List", members.front().field->kind, {}};
    for (const Member& member : members) {
      // The kinds must agree, not just the C++ types: rich and plain text are both engine::Text,
      // yet mixing them is refused.
      if (member.field->kind != list.kind) {
        throw BindgenError(error(source, member.field->path,
                                 "'" + list.name + "' would mix " + std::string(kindName(list.kind)) +
                                     " and " + std::string(kindName(member.field->kind))));
      }
      list.members.push_back(member.field->name);
    }
    // Beside Card1 and Card2, an object "Card/List" gives the field Card_List, the very name of
    // their array.
    if (names.contains(list.name)) {
      throw BindgenError(error(source, members.front().field->path,
                               "the array '" + list.name + "' has the name of a field"));
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

// Prints tab-separated lines: the root if there is one, then the fields, then the arrays. An array
// of three buttons reads "Slot_List", "array of 3 button" and the member names with spaces between
// them. A template's root line ends with an empty path.
std::string listScreen(const Screen& screen) {
  std::string out;
  auto line = [&out](const Field& field) {
    out += field.name + "\t" + std::string(kindName(field.kind)) + "\t" + field.path + "\n";
  };
  if (screen.root) line(*screen.root);
  for (const Field& field : screen.fields) line(field);
  for (const ListGroup& list : screen.lists) {
    out += list.name + "\tarray of " + std::to_string(list.members.size()) + " " +
           std::string(kindName(list.kind)) + "\t";
    for (std::size_t i = 0; i < list.members.size(); ++i) out += (i ? " " : "") + list.members[i];
    out += "\n";
  }
  return out;
}

}  // namespace bindgen
