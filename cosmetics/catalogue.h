#pragma once
// The one source of the game's cosmetic content, data/cosmetics/catalogue.json: the categories in
// model order (a look's lists are indexed by them), each with its palette, shared materials and
// items for the two bodies; the palettes with their colours; and what the shop sells of each item
// and colour. The character-models tool builds every character model from it and the local
// backend sells its goods from it, so the two cannot disagree.
//
//   { "palettes": [ { "name": "skin", "emptyPixels": 0, "colors": [
//         { "id": 500, "defaultIndex": 0, "color": [r, g, b, a], "shop": {...} } ] } ],
//     "categories": [ { "name": "hat", "palette": "cloth", "materials": ["CC_Hat"], "items": [
//         { "id": -1, "name": "None", "body": "both" },
//         { "id": 101, "name": "Cap", "body": "male", "oppositeGenderID": 102,
//           "materials": ["CC_Hat"], "combinations": [{"secondItemID": 115, "canceling": true}],
//           "shop": { "tier": "Starting", "default": true, "gold": 120, "gems": 10, "set": "Pirate" } } ] } ],
//     "defaultLook": { "female": false, "items": [...], "colors": [...] } }
//
// An item's "body" is "male", "female" or "both" (one object in both lists, sold as Unisex); its
// "materials" are its renderer's slots (the category's materials when left out); a banner item
// names its picture as "texture". The None item (id -1) is no good of the shop.
//
// Reading checks what the models and the menu rely on and refuses the file with the first fault
// it finds. The customise tab has one button per category, in groups its general buttons open
// (Hair and Beard; Ears, Brows, Eyes, Nose, Mouth and Head; Hat and Glasses; Shirt, Pants and
// Shoes; Banners), finds a category's button and cameras by the category's name contained in
// theirs, and gives a category its group by its position (0 for 1 and 3; 1 for 4, 6, 7, 8, 10
// and 12; 2 for 0 and 5; 3 for 2, 9 and 11; 4 for 13): so the file holds the 14 categories, each
// named inside exactly one button's name and in no other category's name (cameras are named after
// categories), at a position whose group is its button's.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/services/tables.h"
#include "engine/math/color.h"

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CatalogueShop {
  PriceCategory tier = PriceCategory::Starting;
  std::optional<int64_t> gems;
  std::optional<int64_t> gold;
  bool isDefault = false;
  std::string set;  // empty: no set
};

struct CatalogueColor {
  int32_t id = 0;
  int32_t defaultIndex = 0;
  engine::Color color;
  CatalogueShop shop;
};

struct CataloguePalette {
  std::string name;
  int32_t emptyPixels = 0;
  std::vector<CatalogueColor> colors;
};

enum class ItemBody { Male, Female, Both };

struct CatalogueCombination {
  int32_t secondItemID = -1;
  bool canceling = false;
};

struct CatalogueItem {
  int32_t id = -1;
  std::string name;
  ItemBody body = ItemBody::Both;
  int32_t oppositeGenderID = -1;
  std::vector<CatalogueCombination> combinations;
  std::vector<std::string> materials;  // the renderer's slots
  std::string texture;                 // a banner's picture
  std::optional<CatalogueShop> shop;   // none for the None item

  bool isNone() const { return id == -1; }
  bool wornBy(bool female) const { return body == ItemBody::Both || (body == ItemBody::Female) == female; }
};

struct CatalogueCategory {
  std::string name;
  std::string palette;
  std::vector<std::string> materials;  // shared: categories listing the same one are colour-linked
  std::vector<CatalogueItem> items;

  // The items of one body's list, in authored order.
  std::vector<const CatalogueItem*> itemsFor(bool female) const;
};

struct CatalogueLook {
  bool female = false;
  std::vector<int32_t> items;
  std::vector<int32_t> colors;
};

// A good of the shop as the backend lists it.
struct CosmeticGood {
  std::string shortCode;  // "ITM_" + id
  std::string tags;       // "Item|Color,PriceCategoryN,Unisex|Male|Female|MaleOnly|FemaleOnly[,Default][,CCSet<Name>]"
  std::string name;
  std::optional<int64_t> currency1Cost;  // gems
  std::optional<int64_t> currency2Cost;  // gold
  bool isDefault = false;
};

class CosmeticsCatalogue {
 public:
  // Throws CatalogueError naming the file and the fault.
  static CosmeticsCatalogue load(const std::filesystem::path& file);
  static CosmeticsCatalogue fromJson(const nlohmann::json& document);

  const std::vector<CataloguePalette>& palettes() const { return palettes_; }
  const std::vector<CatalogueCategory>& categories() const { return categories_; }
  const CatalogueLook& defaultLook() const { return defaultLook_; }

  const CataloguePalette* palette(const std::string& name) const;
  const CatalogueItem* item(int32_t id) const;
  // Whether two categories share a material, so that their colours go together.
  bool linked(std::size_t a, std::size_t b) const;

  // Every item but the None items, then every colour, in file order.
  std::vector<CosmeticGood> goods() const;

 private:
  void check() const;

  std::vector<CataloguePalette> palettes_;
  std::vector<CatalogueCategory> categories_;
  CatalogueLook defaultLook_;
};
