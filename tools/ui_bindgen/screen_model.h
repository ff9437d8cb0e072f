#pragma once
// The binding generator's model of one screen: the binding class that follows from a tree of
// scene objects by the game's naming rules. A screen is a root object with every object below it
// that carries a bindable component (or a bare rectangle marked "#gen"/"#gen-off") as a field,
// in depth-first order, named by its path below the root with the markers and blanks dropped and
// "/" made "_"; numbered siblings also form `_List` arrays. Reading a tree checks what would make
// the binding wrong or not compile, and reports it as "file: path: what".
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace bindgen {

enum class Kind {
  Canvas,
  Button,
  Toggle,
  ToggleGroup,
  InputField,
  ScrollRect,
  ParticleSystem,
  RichText,
  PlainText,
  RawImage,
  Image,
  RectTransform,
};

// The kind as the screens' outlines name it ("rich text"), its C++ type and its header.
std::string_view kindName(Kind kind);
std::string_view kindType(Kind kind);
std::string_view kindHeader(Kind kind);
std::optional<Kind> kindFromName(std::string_view name);

enum class BindingKind { Static, SelfInitialising, ComponentHosted, Template };
std::optional<BindingKind> bindingKindFromName(std::string_view name);

struct Field {
  std::string name;
  Kind kind;
  // The lookup path: from the root object's name for screens, below the template's root object
  // for templates (empty for the root itself).
  std::string path;
};

struct ListGroup {
  std::string name;
  Kind kind;
  // Member field names, in number order (an unnumbered member first).
  std::vector<std::string> members;
};

struct Screen {
  std::string className;
  BindingKind kind = BindingKind::Static;
  std::string source;    // the file as the game names it ("scenes/Init")
  std::string rootPath;  // where the root stands in the file ("Tutorial/TutorialUI")
  // Where the root stands at run time, the first part of every lookup path: the root path, or
  // for a template included into scenes, its place there ("RoomShared/Tutorial/TutorialUI").
  std::string mountPath;
  std::optional<Field> root;
  std::vector<Field> fields;
  std::vector<ListGroup> lists;
};

class BindgenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The name rule, for a path below the root: markers and blanks dropped, "/" made "_".
std::string fieldName(std::string_view relativePath);

// The screen under `rootPath` of a scene or template file (its includes expanded), looked up at
// run time under `mountPath` (empty: the root path). Throws BindgenError.
Screen readScreen(const nlohmann::json& file, std::string_view source, std::string className,
                  BindingKind kind, std::string_view rootPath, std::string_view mountPath = {});

// The `_List` arrays of a screen's fields. Throws BindgenError (naming `source`) for a group that
// mixes kinds or whose name another field has.
std::vector<ListGroup> groupLists(const std::vector<Field>& fields, std::string_view source);

// The generated C++: a header declaring the binding class and a source with its binding code,
// which includes the header as `includeName`.
std::string emitHeader(const Screen& screen);
std::string emitSource(const Screen& screen, std::string_view includeName);

// One line per field, root first: field, kind and lookup path, tab-separated.
std::string listScreen(const Screen& screen);

// A scene-form tree (one root path, `rootPath`, whose last object is a canvas) from an outline:
// one "path kind" line per object, path below the root (markers and blanks as in the scene),
// kind as `kindName` gives it. Objects on the way that no line names are bare rectangles.
// Throws BindgenError for a line without a known kind.
nlohmann::json scaffold(std::string_view outline, std::string_view rootPath);

}  // namespace bindgen
