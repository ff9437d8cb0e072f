// The picture-tile templates hold what the import step sets: each file is the bare tree after
// `import`. With QUORVIA_WRITE_TEMPLATES set the test writes the files instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/object/instantiate.h"
#include "engine/resources.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/templates.h"
#include "puzzles/picture/tile_rot.h"
#include "puzzles/picture/tile_slide.h"
#include "puzzles/picture/tile_swap.h"
#include "tests/puzzles/picture/tile_templates.h"

namespace {

// One row of the table: how to build a puzzle's tree, how to import it, and how to count what the
// import stored. The name also picks the JSON file and the template path.
struct TemplateCase {
  const char* name;
  std::function<engine::GameObject*()> bare;
  std::function<void(engine::GameObject*)> import;
  // The parts the import collected, as the loaded template holds them.
  std::function<std::size_t(engine::GameObject*)> parts;
};

// The builders and import functions have default arguments, which a function pointer would not
// carry, so each is wrapped in a lambda.
const TemplateCase kCases[] = {
    {"TileSwap", [] { return tile_templates::bareTileSwap(); }, [](engine::GameObject* t) { tile_templates::importTileSwap(t); },
     [](engine::GameObject* t) {
       std::size_t n = 0;
       // Counts the entries that are set rather than the list's length: nine entries with one
       // empty reference give 8.
       for (const SwapTile& tile : t->getComponent<TileSwap>()->tiles) n += tile.gameObject ? 1 : 0;
       return n;
     }},
    {"TileRot", [] { return tile_templates::bareTileRot(); }, [](engine::GameObject* t) { tile_templates::importTileRot(t); },
     [](engine::GameObject* t) {
       std::size_t n = 0;
       for (const auto& tile : t->getComponent<TileRot>()->tiles) n += tile ? 1 : 0;
       return n;
     }},
    {"TileSlide", [] { return tile_templates::bareTileSlide(); }, [](engine::GameObject* t) { tile_templates::importTileSlide(t); },
     [](engine::GameObject* t) {
       std::size_t n = 0;
       for (const auto& tile : t->getComponent<TileSlide>()->rawTiles) n += tile ? 1 : 0;
       return n;
     }},
};

}  // namespace

TEST(TileTemplates, EachFileIsItsBareTreeAfterImport) {
  for (const TemplateCase& c : kCases) {
    engine::GameObject* tree = c.bare();
    c.import(tree);
    const nlohmann::json written = engine::writeObjectTree({tree});
    // The JSON no longer needs the tree, so it goes before the template is loaded.
    engine::destroyImmediate(tree);
    const std::filesystem::path file = engine::dataRoot() / "templates" / "Puzzles" / (std::string(c.name) + ".json");
    // The variable's mere presence switches to writing, whatever its value. The comparison and the
    // count of parts are then skipped.
    if (std::getenv("QUORVIA_WRITE_TEMPLATES")) {
      std::ofstream(file) << written.dump(1) << "\n";
      continue;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    // Parsed values are compared, so the file's indentation does not matter.
    EXPECT_EQ(nlohmann::json::parse(in), written) << c.name << ": rewrite with QUORVIA_WRITE_TEMPLATES=1";

    engine::GameObject* loaded = engine::Templates::load(std::string("Puzzles/") + c.name);
    ASSERT_NE(loaded, nullptr) << c.name;
    // Counting on an instance also shows that the references survive the copying, and only the
    // copy is destroyed, not the loaded template.
    engine::GameObject* copy = engine::instantiate(loaded);
    EXPECT_EQ(c.parts(copy), 9u) << c.name;
    engine::destroyImmediate(copy);
  }
}
