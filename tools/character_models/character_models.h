#pragma once
// The character model every character of the game is, built from the cosmetics catalogue, and the
// files that hold one: the model template data/templates/Characters/CharacterModel.json and each
// character that carries the model among parts of its own (the room's opponent avatar). Characters
// that are the model alone (the match-start and match-end players) include the template. The
// character-models program writes the model into the files; a test checks that they are what it
// writes.
//
// A model on its character object: a CharacterData and an animator with the layer "Male", a
// "Palettes" child with one CC_ColorCollection per palette, and one child per category named
// after the category's button (the banner category's is "Banners", the banner stand) holding the
// category's items, every one hidden until a look dresses the model. An item carries its CC_Item
// and a renderer whose slots are the item's materials; a banner's renderer is on its first child,
// named after its picture. The model's objects stand on the layer "Character".
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cosmetics/catalogue.h"
#include "engine/object/game_object.h"

struct ModelHolder {
  std::string file;               // under the data folder
  std::vector<std::string> path;  // object names from a root of the file to the character
};

// Where a category's items sit on the body: its group object (named after its button) and the
// height. Throws for a category the body has no place for.
struct CategoryPlace {
  const char* group;
  float height;
};
CategoryPlace placeOf(const std::string& category);

// CharacterModel.json first.
const std::vector<ModelHolder>& modelHolders();

// Adds the catalogue's model to the character object.
void buildCharacterModel(const CosmeticsCatalogue& catalogue, engine::GameObject& character);

// The files that hold a model, each once, in the holders' order.
std::vector<std::string> modelFiles();

// The file (under the data folder) as the tool writes it: the model written into every character
// of it, one holder after the other, and in the menu scene the customise tab's parts the catalogue
// decides (see writeCustomiseParts).
nlohmann::ordered_json writeModelFile(const CosmeticsCatalogue& catalogue, const std::string& file,
                                      const std::optional<nlohmann::ordered_json>& current);

// The menu scene's customise parts: the display character's collider (the drag rotation's hit
// test), the render character out of the main camera's sight with its cameras as its children (a
// thumbnail camera "<Button>Cam" and a card camera "<Button>LootboxCam" per category, and the
// shoes' cameras per body), a colour bottle per palette with the camera of colour cards, the
// badge component on every category and general button, and the menu's fields naming them, the
// thumbnail placeholder and the neutral look of card pictures.
nlohmann::ordered_json writeCustomiseParts(const CosmeticsCatalogue& catalogue, nlohmann::ordered_json file);

// The holder's file with the model written into its character: the character's CharacterData and
// model children replaced, the layer "Male" on its animator, everything else kept as it was (in
// its order). A missing file or character is made.
nlohmann::ordered_json writeModelInto(const CosmeticsCatalogue& catalogue, const ModelHolder& holder,
                                      const std::optional<nlohmann::ordered_json>& file);
