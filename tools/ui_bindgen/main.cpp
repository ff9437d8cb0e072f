// quorvia-ui-bindgen: screen binding classes from the scene and template files the game loads.
//
//   generate --class C --kind K --scene FILE --source NAME --root PATH [--mount PATH]
//            [--templates DIR] --header H --output S --include I
//                            write the binding's header H and source S (S includes H as I)
//   list     --class C --kind K --scene FILE --source NAME --root PATH [--mount PATH]
//            [--templates DIR]
//                            print field, kind and lookup path per line, to review a screen
//
// --mount is where a template's root stands at run time in the scenes that include it; --templates
// is the folder of the templates that files include (data/templates).
//   scaffold --root PATH [--outline FILE]
//                            print a scene-form tree for an outline of "path kind" lines (from
//                            FILE or standard input)
//
// The build runs `generate` for every screen of ui/screens.json.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "engine/scene/scene_includes.h"
#include "tools/ui_bindgen/screen_model.h"

namespace {

std::string readAll(std::istream& in) {
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw bindgen::BindgenError(path + ": cannot be read");
  return readAll(in);
}

// Writes only when the text changed, so an unchanged binding does not rebuild what includes it.
void writeFile(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in && readAll(in) == text) return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw bindgen::BindgenError(path + ": cannot be written");
}

std::map<std::string, std::string> options(int argc, char** argv) {
  std::map<std::string, std::string> found;
  for (int i = 2; i < argc; ++i) {
    std::string key = argv[i];
    if (!key.starts_with("--") || i + 1 >= argc) throw bindgen::BindgenError("bad argument '" + key + "'");
    found[key.substr(2)] = argv[++i];
  }
  return found;
}

const std::string& option(const std::map<std::string, std::string>& all, const std::string& key) {
  auto found = all.find(key);
  if (found == all.end()) throw bindgen::BindgenError("missing --" + key);
  return found->second;
}

bindgen::Screen screenFrom(const std::map<std::string, std::string>& all) {
  std::optional<bindgen::BindingKind> kind = bindgen::bindingKindFromName(option(all, "kind"));
  if (!kind) throw bindgen::BindgenError("unknown binding kind '" + option(all, "kind") + "'");
  const std::string& source = option(all, "source");
  nlohmann::json file;
  try {
    file = nlohmann::json::parse(readFile(option(all, "scene")));
  } catch (const nlohmann::json::exception& error) {
    throw bindgen::BindgenError(source + ": not valid JSON: " + error.what());
  }
  auto templates = all.find("templates");
  if (engine::hasIncludes(file)) {
    if (templates == all.end()) throw bindgen::BindgenError(source + ": includes templates; --templates is missing");
    const std::string folder = templates->second;
    try {
      file = engine::expandIncludes(file, source, [&folder](std::string_view name) -> std::optional<nlohmann::json> {
        std::ifstream in(folder + "/" + std::string(name) + ".json", std::ios::binary);
        if (!in) return std::nullopt;
        try {
          return nlohmann::json::parse(readAll(in));
        } catch (const nlohmann::json::exception&) {
          return std::nullopt;
        }
      });
    } catch (const engine::IncludeError& error) {
      throw bindgen::BindgenError(error.what());
    }
  }
  auto mount = all.find("mount");
  return bindgen::readScreen(file, source, option(all, "class"), *kind, option(all, "root"),
                             mount == all.end() ? std::string() : mount->second);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: quorvia-ui-bindgen generate|list|scaffold --option value ...\n";
    return 2;
  }
  try {
    const std::string command = argv[1];
    const std::map<std::string, std::string> all = options(argc, argv);
    if (command == "generate") {
      bindgen::Screen screen = screenFrom(all);
      writeFile(option(all, "header"), bindgen::emitHeader(screen));
      writeFile(option(all, "output"), bindgen::emitSource(screen, option(all, "include")));
    } else if (command == "list") {
      std::cout << bindgen::listScreen(screenFrom(all));
    } else if (command == "scaffold") {
      auto outline = all.find("outline");
      std::string text = outline == all.end() ? readAll(std::cin) : readFile(outline->second);
      std::cout << bindgen::scaffold(text, option(all, "root")).dump(2) << "\n";
    } else {
      throw bindgen::BindgenError("unknown command '" + command + "'");
    }
  } catch (const bindgen::BindgenError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
