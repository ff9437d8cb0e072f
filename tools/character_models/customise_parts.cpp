// The menu scene's customise parts that follow from the catalogue: the render character's
// cameras, the collider the display character is turned by, the badges of the category and
// general buttons, and the menu's fields that name them.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/layers.h"
#include "tools/character_models/character_models.h"

namespace {

using nlohmann::ordered_json;

constexpr const char* CATEGORY_BAR = "CustomiseUI/TogglePoint#gen/TopRight#gen/Categories#gen";
// The render character stands this far to the side, out of the main camera's sight.
constexpr int RENDER_STAGE_X = 100;
constexpr const char* GENERAL_BUTTONS = "CustomiseUI/TogglePoint#gen/Panel#gen/MaskArea/CategoriesGeneral#gen";

ordered_json& entryAt(ordered_json& file, const std::vector<std::string>& path) {
  ordered_json* at = nullptr;
  for (ordered_json& root : file["roots"]) {
    if (root.value("name", "") == path.front()) at = &root;
  }
  if (!at) throw std::runtime_error("the menu scene has no root '" + path.front() + "'");
  for (std::size_t i = 1; i < path.size(); ++i) {
    ordered_json* next = nullptr;
    if (at->contains("children")) {
      for (ordered_json& child : (*at)["children"]) {
        if (child.value("name", "") == path[i]) next = &child;
      }
    }
    if (!next) throw std::runtime_error("the menu scene has no object '" + path[i] + "' below '" + path[i - 1] + "'");
    at = next;
  }
  return *at;
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
    parts.push_back(path.substr(start, slash - start));
  }
  parts.push_back(path.substr(start));
  return parts;
}

// Sets the component of the type on the object (replacing one there, else appended).
void setComponent(ordered_json& object, const ordered_json& component) {
  ordered_json& components = object["components"];
  if (!components.is_array()) components = ordered_json::array();
  for (ordered_json& present : components) {
    if (present.value("type", "") == component["type"]) {
      present = component;
      return;
    }
  }
  components.push_back(component);
}

ordered_json reference(const std::string& path, const char* component = nullptr) {
  ordered_json ref{{"ref", path}};
  if (component) ref["component"] = component;
  return ref;
}

// A camera of the render character at the height (written to the centimetre), looking back at it.
ordered_json camera(const std::string& name, float height, double distance, int cullingMask) {
  const double y = std::round(static_cast<double>(height) * 100.0) / 100.0;
  return {{"name", name},
          {"position", {0, y, distance}},
          {"rotation", {0, 180, 0}},
          {"components",
           {{{"type", "Camera"},
             {"enabled", false},
             {"fieldOfView", 30},
             {"clearFlags", 2},
             {"backgroundColor", {0, 0, 0, 0}},
             {"cullingMask", cullingMask}}}}};
}

// The neutral look of card pictures for one body: the default look's item where the body wears
// it, else its other body's variant, else the body's first item.
std::vector<int32_t> neutralItems(const CosmeticsCatalogue& catalogue, bool female) {
  std::vector<int32_t> items;
  const std::vector<CatalogueCategory>& categories = catalogue.categories();
  for (std::size_t c = 0; c < categories.size(); ++c) {
    const std::vector<const CatalogueItem*> offered = categories[c].itemsFor(female);
    const int32_t id = c < catalogue.defaultLook().items.size() ? catalogue.defaultLook().items[c] : -1;
    const auto offers = [&](int32_t wanted) {
      return std::any_of(offered.begin(), offered.end(), [&](const CatalogueItem* item) { return item->id == wanted; });
    };
    const CatalogueItem* item = catalogue.item(id);
    if (offers(id)) {
      items.push_back(id);
    } else if (item && offers(item->oppositeGenderID)) {
      items.push_back(item->oppositeGenderID);
    } else {
      items.push_back(offered.empty() ? -1 : offered.front()->id);
    }
  }
  return items;
}

// The default look's colour of the first category of that name, with its palette's name.
ordered_json neutralColor(const CosmeticsCatalogue& catalogue, const std::string& categoryName) {
  const std::vector<CatalogueCategory>& categories = catalogue.categories();
  for (std::size_t c = 0; c < categories.size(); ++c) {
    if (categories[c].name != categoryName) continue;
    const int32_t id = c < catalogue.defaultLook().colors.size() ? catalogue.defaultLook().colors[c] : 0;
    return {{"colorName", categories[c].palette}, {"colorId", id}};
  }
  throw std::runtime_error("the catalogue has no category '" + categoryName + "'");
}

ordered_json badge(const std::string& button) {
  return {{"type", "CustomiseCategoryButton"},
          {"notification", reference(button + "/Image/Notification", "Image")},
          {"notificationText", reference(button + "/Image/Notification/Text", "Text")}};
}

}  // namespace

ordered_json writeCustomiseParts(const CosmeticsCatalogue& catalogue, ordered_json file) {
  const std::string renderPath = "CustomiseRender/RenderCharacter";
  entryAt(file, {"CustomiseRender"})["position"] = {RENDER_STAGE_X, 0, 0};

  // The cameras: the categories' own, then the shoes' per body; they draw the model's layer alone.
  const int cullingMask = 1 << engine::LayerMask::nameToLayer("Character");
  ordered_json& render = entryAt(file, splitPath(renderPath));
  ordered_json kept = ordered_json::array();
  for (const ordered_json& child : render["children"]) {
    const std::string name = child.value("name", "");
    if (name.find("Cam") == std::string::npos) kept.push_back(child);
  }
  for (const CatalogueCategory& category : catalogue.categories()) {
    const CategoryPlace place = placeOf(category.name);
    kept.push_back(camera(std::string(place.group) + "Cam", place.height, 1.2f, cullingMask));
    kept.push_back(camera(std::string(place.group) + "LootboxCam", place.height, 1.6f, cullingMask));
  }
  const float shoes = placeOf("shoes").height;
  for (const char* body : {"F", "M"}) {
    kept.push_back(camera(std::string("ShoesCustomiseCam") + body, shoes, 1.1f, cullingMask));
    kept.push_back(camera(std::string("ShoesLootboxCam") + body, shoes, 1.5f, cullingMask));
  }
  render["children"] = std::move(kept);

  // The display character is turned by a drag that starts on it.
  setComponent(entryAt(file, {"MenuStage", "Character"}),
               {{"type", "BoxCollider"}, {"center", {0, 1, 0}}, {"size", {1, 2, 0.6}}});

  // Each container of the category bar holds its button first.
  for (ordered_json& container : entryAt(file, splitPath(CATEGORY_BAR))["children"]) {
    if (!container.contains("children") || container["children"].empty()) continue;
    ordered_json& button = container["children"][0];
    setComponent(button, badge(std::string(CATEGORY_BAR) + "/" + container.value("name", "") + "/" +
                                   button.value("name", "")));
  }
  for (int b = 0; b < 5; ++b) {
    const std::string path = std::string(GENERAL_BUTTONS) + (b < 4 ? "/MainFour/Button" : "/Banner#gen/Button") +
                             std::to_string(b);
    setComponent(entryAt(file, splitPath(path)), badge(path));
  }

  // Colour cards: a bottle per palette, named after it, and the camera that photographs them.
  const std::string bottlesPath = "ColorBottles";
  ordered_json* bottles = nullptr;
  for (ordered_json& root : file["roots"]) {
    if (root.value("name", "") == bottlesPath) bottles = &root;
  }
  if (!bottles) {
    file["roots"].push_back({{"name", bottlesPath}});
    bottles = &file["roots"].back();
  }
  (*bottles)["position"] = {-RENDER_STAGE_X, 0, 0};
  const int layer = engine::LayerMask::nameToLayer("Character");
  ordered_json bottleObjects = ordered_json::array();
  ordered_json bottleRefs = ordered_json::array();
  for (const CataloguePalette& palette : catalogue.palettes()) {
    const std::string name = "Bottle " + palette.name;
    bottleObjects.push_back({{"name", name},
                             {"layer", layer},
                             {"position", {0, 1, 0}},
                             {"components", {{{"type", "MeshRenderer"}, {"materials", {"BottleGlass", "BottleColor"}}}}}});
    bottleRefs.push_back(reference(bottlesPath + "/" + name));
  }
  bottleObjects.push_back(camera("ColorBottleCamera", 1.0f, 1.5, cullingMask));
  (*bottles)["children"] = std::move(bottleObjects);

  ordered_json* menu = nullptr;
  for (ordered_json& component : entryAt(file, {"Menu"})["components"]) {
    if (component.value("type", "") == "Menu") menu = &component;
  }
  if (!menu) throw std::runtime_error("the menu scene has no Menu component");
  (*menu)["characterRender"] = reference(renderPath);
  (*menu)["shoesCustomiseCameraF"] = reference(renderPath + "/ShoesCustomiseCamF", "Camera");
  (*menu)["shoesCustomiseCameraM"] = reference(renderPath + "/ShoesCustomiseCamM", "Camera");
  (*menu)["shoesCardCameraF"] = reference(renderPath + "/ShoesLootboxCamF", "Camera");
  (*menu)["shoesCardCameraM"] = reference(renderPath + "/ShoesLootboxCamM", "Camera");
  (*menu)["ccSpinner"] = "Menu/ThumbnailSpinner";
  (*menu)["defaultMaleCustomisationItems"] = neutralItems(catalogue, false);
  (*menu)["defaultFemaleCustomisationItems"] = neutralItems(catalogue, true);
  (*menu)["colorBottles"] = std::move(bottleRefs);
  (*menu)["colorBottleCamera"] = reference(bottlesPath + "/ColorBottleCamera", "Camera");
  (*menu)["defaultCustomisationColors"] = {neutralColor(catalogue, "shirt"), neutralColor(catalogue, "hair"),
                                           neutralColor(catalogue, "eyes"), neutralColor(catalogue, "head")};
  return file;
}
