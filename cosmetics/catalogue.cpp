/*
 * Turns the catalogue JSON into palettes, categories and a default look, and refuses it with a
 * CatalogueError at the first fault. load() reads the file and hands the document to fromJson(),
 * which fills the three members through the read helpers and then runs check() on the whole. The
 * helpers judge one record at a time; rules that span records, such as unique ids, links and
 * variants, wait for check(). A catalogue from either function has therefore passed check(), and
 * goods() relies on that when it lists what the shop sells.
 */
#include "cosmetics/catalogue.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <string_view>

#include "engine/ascii.h"

namespace {

using nlohmann::json;

// The group numbers here and in GROUP_OF_POSITION are one numbering, and check() compares the two,
// so a change to either table must be matched in the other.
struct CategoryButton {
  const char* name;
  int group;
};

// The customise tab's category buttons and the group each one's container belongs to.
constexpr std::array<CategoryButton, 14> CATEGORY_BUTTONS{{{"Hair", 0},
                                                           {"Hat", 2},
                                                           {"Glasses", 2},
                                                           {"Ears", 1},
                                                           {"Brows", 1},
                                                           {"Eyes", 1},
                                                           {"Nose", 1},
                                                           {"Mouth", 1},
                                                           {"Beard", 0},
                                                           {"Head", 1},
                                                           {"Shirt", 3},
                                                           {"Pants", 3},
                                                           {"Shoes", 3},
                                                           {"Banners", 4}}};

// The group the tab gives the category at each position.
constexpr std::array<int, 14> GROUP_OF_POSITION{2, 0, 3, 0, 1, 2, 1, 1, 1, 3, 1, 3, 1, 4};

// Counts selectable colours only; a palette's emptyPixels do not help it reach this minimum.
constexpr std::size_t MIN_PALETTE_COLORS = 8;

// Being noreturn lets callers such as field() and readItem() end a branch with it, without a
// return value or a fallback assignment.
[[noreturn]] void refuse(const std::string& what) { throw CatalogueError(what); }

using engine::lowerAscii;

// Gets a required member by value. The where text opens the message, so callers pass the most
// precise place known so far. With T = json any value passes here, null included, and the caller
// has to judge its shape.
template <class T>
T field(const json& object, const char* key, const std::string& where) {
  auto found = object.find(key);
  if (found == object.end()) refuse(where + ": no \"" + key + "\"");
  try {
    return found->get<T>();
  } catch (const json::exception&) {
    refuse(where + ": \"" + key + "\" has the wrong type");
  }
}

// The fallback is for an absent key only: a key that is present with a value of the wrong type,
// such as a null for a string, is still refused by field().
template <class T>
T fieldOr(const json& object, const char* key, T otherwise, const std::string& where) {
  return object.contains(key) ? field<T>(object, key, where) : otherwise;
}

// An absent price stays nullopt, which is different from a price of 0: zero is accepted and kept
// as a value.
std::optional<int64_t> priceField(const json& shop, const char* key, const std::string& where) {
  if (!shop.contains(key)) return std::nullopt;
  const int64_t value = field<int64_t>(shop, key, where);
  if (value < 0) refuse(where + ": a negative price");
  return value;
}

CatalogueShop readShop(const json& shop, const std::string& where) {
  static const std::map<std::string, PriceCategory> TIERS{{"Starting", PriceCategory::Starting},
                                                          {"Common", PriceCategory::Common},
                                                          {"Rare", PriceCategory::Rare},
                                                          {"Epic", PriceCategory::Epic},
                                                          {"SetReward", PriceCategory::SetReward}};
  // This has to come before the optional reads, because contains() is false for anything but an
  // object and would make a malformed shop look like one with its options left out.
  if (!shop.is_object()) refuse(where + ": \"shop\" is no object");
  CatalogueShop read;
  const std::string tier = field<std::string>(shop, "tier", where);
  auto found = TIERS.find(tier);
  if (found == TIERS.end()) refuse(where + ": no tier \"" + tier + "\"");
  read.tier = found->second;
  read.gems = priceField(shop, "gems", where);
  read.gold = priceField(shop, "gold", where);
  read.isDefault = fieldOr<bool>(shop, "default", false, where);
  read.set = fieldOr<std::string>(shop, "set", "", where);
  return read;
}

// Takes exactly four numbers, whole or fractional, and passes them on as written, with no scaling
// or range test. The size is tested before the loop indexes the array.
engine::Color readRgba(const json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 4) refuse(where + ": a colour is [r, g, b, a]");
  std::array<float, 4> channels{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!value[i].is_number()) refuse(where + ": a colour is [r, g, b, a]");
    channels[i] = value[i].get<float>();
  }
  return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

CataloguePalette readPalette(const json& entry) {
  CataloguePalette palette;
  palette.name = field<std::string>(entry, "name", "a palette");
  // From here on messages can name the palette; until the name is read they can only say "a
  // palette". The colours below do the same with their id.
  const std::string where = "palette '" + palette.name + "'";
  palette.emptyPixels = fieldOr<int32_t>(entry, "emptyPixels", 0, where);
  if (palette.emptyPixels < 0) refuse(where + ": negative emptyPixels");
  for (const json& color : field<json>(entry, "colors", where)) {
    CatalogueColor read;
    read.id = field<int32_t>(color, "id", where);
    const std::string at = where + ", colour " + std::to_string(read.id);
    read.defaultIndex = field<int32_t>(color, "defaultIndex", at);
    read.color = readRgba(field<json>(color, "color", at), at);
    read.shop = readShop(field<json>(color, "shop", at), at);
    palette.colors.push_back(read);
  }
  return palette;
}

// Uses the category's name for messages and its materials as a default, so fromJson() must have
// read both before it reads the first item.
CatalogueItem readItem(const json& entry, const CatalogueCategory& category) {
  CatalogueItem item;
  item.id = field<int32_t>(entry, "id", "category '" + category.name + "'");
  const std::string where = "category '" + category.name + "', item " + std::to_string(item.id);
  item.name = field<std::string>(entry, "name", where);
  const std::string body = field<std::string>(entry, "body", where);
  if (body == "male") {
    item.body = ItemBody::Male;
  } else if (body == "female") {
    item.body = ItemBody::Female;
  } else if (body == "both") {
    item.body = ItemBody::Both;
  } else {
    refuse(where + ": body \"" + body + "\" is none of male, female, both");
  }
  // -1 stands for no variant. Whether another id really names a fitting item can only be told once
  // everything is read, so check() decides it.
  item.oppositeGenderID = fieldOr<int32_t>(entry, "oppositeGenderID", -1, where);
  for (const json& combination : fieldOr<json>(entry, "combinations", json::array(), where)) {
    item.combinations.push_back({field<int32_t>(combination, "secondItemID", where),
                                 fieldOr<bool>(combination, "canceling", false, where)});
  }
  // A list of the item's own replaces the category's list, it does not add to it. Colour links are
  // not affected, since linked() looks at the categories' materials alone.
  item.materials = fieldOr<std::vector<std::string>>(entry, "materials", category.materials, where);
  item.texture = fieldOr<std::string>(entry, "texture", "", where);
  // The shop is left empty rather than defaulted, so that check() can tell an item without one:
  // required of the None item, refused for the others.
  if (entry.contains("shop")) item.shop = readShop(entry["shop"], where);
  return item;
}

// The "Only" forms mark an item without a variant for the other body: a male item with
// oppositeGenderID 102 is tagged "Male", the same item with -1 "MaleOnly".
std::string genderTag(const CatalogueItem& item) {
  switch (item.body) {
    case ItemBody::Both:
      return "Unisex";
    case ItemBody::Male:
      return item.oppositeGenderID == -1 ? "MaleOnly" : "Male";
    case ItemBody::Female:
      return item.oppositeGenderID == -1 ? "FemaleOnly" : "Female";
  }
  return "Unisex";
}

// The tier goes into the tags as the number of its PriceCategory value, so renumbering that enum
// changes the tags. Item 101, male with a variant, default and of set "Pirate", becomes "ITM_101"
// with the tags "Item,PriceCategoryN,Male,Default,CCSetPirate", N being that number. Absent prices
// stay absent in the good.
CosmeticGood makeGood(int32_t id, const std::string& kind, const std::string& gender, const std::string& name,
                  const CatalogueShop& shop) {
  CosmeticGood made;
  made.shortCode = "ITM_" + std::to_string(id);
  made.tags = kind + ",PriceCategory" + std::to_string(static_cast<int>(shop.tier)) + "," + gender;
  if (shop.isDefault) made.tags += ",Default";
  if (!shop.set.empty()) made.tags += ",CCSet" + shop.set;
  made.name = name;
  made.currency1Cost = shop.gems;
  made.currency2Cost = shop.gold;
  made.isDefault = shop.isDefault;
  return made;
}

}  // namespace

// The pointers lead into this category's own items, so they hold only while that vector lives and
// is not changed. An item for both bodies appears in the list of each.
std::vector<const CatalogueItem*> CatalogueCategory::itemsFor(bool female) const {
  std::vector<const CatalogueItem*> list;
  for (const CatalogueItem& item : items) {
    if (item.wornBy(female)) list.push_back(&item);
  }
  return list;
}

CosmeticsCatalogue CosmeticsCatalogue::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw CatalogueError(file.string() + ": cannot be read");
  // The false argument turns parse exceptions off; a syntax error comes back as a discarded value,
  // which the next line tests.
  const json document = json::parse(in, nullptr, false);
  if (document.is_discarded()) throw CatalogueError(file.string() + ": not JSON");
  try {
    return fromJson(document);
  } catch (const CatalogueError& error) {
    // fromJson() does not know where its document came from, so the path is put in front here.
    throw CatalogueError(file.string() + ": " + error.what());
  }
}

CosmeticsCatalogue CosmeticsCatalogue::fromJson(const json& document) {
  if (!document.is_object()) refuse("the catalogue is no object");
  CosmeticsCatalogue catalogue;
  for (const json& entry : field<json>(document, "palettes", "the catalogue")) {
    catalogue.palettes_.push_back(readPalette(entry));
  }
  for (const json& entry : field<json>(document, "categories", "the catalogue")) {
    CatalogueCategory category;
    category.name = field<std::string>(entry, "name", "a category");
    const std::string where = "category '" + category.name + "'";
    category.palette = field<std::string>(entry, "palette", where);
    category.materials = field<std::vector<std::string>>(entry, "materials", where);
    // Each item is read against the half-filled category, which is moved into the catalogue only
    // after its last item.
    for (const json& item : field<json>(entry, "items", where)) category.items.push_back(readItem(item, category));
    catalogue.categories_.push_back(std::move(category));
  }
  const json look = field<json>(document, "defaultLook", "the catalogue");
  catalogue.defaultLook_.female = field<bool>(look, "female", "the default look");
  catalogue.defaultLook_.items = field<std::vector<int32_t>>(look, "items", "the default look");
  catalogue.defaultLook_.colors = field<std::vector<int32_t>>(look, "colors", "the default look");
  catalogue.check();
  return catalogue;
}

// The order matters, as later steps use what earlier ones have proved: the category count before
// positions index the group table, the palettes before the default look dereferences them, and the
// shop facts of every real item before isDefault is read from them.
void CosmeticsCatalogue::check() const {
  // The customise tab's buttons, groups and cameras.
  if (categories_.size() != CATEGORY_BUTTONS.size()) {
    refuse("the models have " + std::to_string(CATEGORY_BUTTONS.size()) + " categories, not " +
         std::to_string(categories_.size()));
  }
  std::set<std::string> buttonsTaken;
  for (std::size_t p = 0; p < categories_.size(); ++p) {
    const std::string& name = categories_[p].name;
    if (name.empty() || name != lowerAscii(name)) refuse("category '" + name + "': a name is lower case and not empty");
    const CategoryButton* button = nullptr;
    for (const CategoryButton& candidate : CATEGORY_BUTTONS) {
      // The category's name has to be a part of the button's, not equal to it: "banner" finds
      // "Banners". The loop goes on after a match to catch a second one: "ear" would be refused,
      // as it is in both "Ears" and "Beard", while "ears" is only in the first.
      if (lowerAscii(candidate.name).find(name) == std::string::npos) continue;
      if (button) refuse("category '" + name + "' is in the names of the buttons " + button->name + " and " + candidate.name);
      button = &candidate;
    }
    if (!button) refuse("category '" + name + "' is in no button's name");
    if (button->group != GROUP_OF_POSITION[p]) {
      refuse("category '" + name + "' at position " + std::to_string(p) + " is in group " +
           std::to_string(GROUP_OF_POSITION[p]) + ", its button " + button->name + " in group " +
           std::to_string(button->group));
    }
    // Looks at all other positions, not just earlier ones, because containment runs one way. Two
    // categories of the same name are caught here too.
    for (std::size_t q = 0; q < categories_.size(); ++q) {
      if (q != p && categories_[q].name.find(name) != std::string::npos) {
        refuse("category '" + name + "' is in the name of category '" + categories_[q].name + "' (and of its cameras)");
      }
    }
    // Catches what the name test above lets through: "shi" and "irt" are not in each other, yet
    // both find "Shirt". With as many categories as buttons and no button taken twice, every
    // button ends up with one category.
    if (!buttonsTaken.insert(button->name).second) refuse(std::string("the button ") + button->name + " has two categories");
  }

  // Ids: one space for items and colours.
  std::set<int32_t> ids;
  // Items and colours must share the set because goods() makes both into "ITM_" + id: an item 500
  // and a colour 500 would be sold under the same code.
  const auto claim = [&ids](int32_t id, const std::string& where) {
    if (id < 0) refuse(where + ": a negative id");
    if (!ids.insert(id).second) refuse(where + ": the id " + std::to_string(id) + " is used twice");
  };
  std::set<std::string> paletteNames;
  for (const CataloguePalette& palette : palettes_) {
    if (!paletteNames.insert(palette.name).second) refuse("palette '" + palette.name + "' is listed twice");
    if (palette.colors.size() < MIN_PALETTE_COLORS) {
      refuse("palette '" + palette.name + "' has " + std::to_string(palette.colors.size()) + " colours, fewer than " +
           std::to_string(MIN_PALETTE_COLORS));
    }
    // Empty bands widen the range a colour may use. With 8 colours and 2 emptyPixels there are 10
    // bands, so defaultIndex runs from 0 to 9, each used at most once, and the two left over are
    // the empty ones.
    const int32_t bands = static_cast<int32_t>(palette.colors.size()) + palette.emptyPixels;
    std::set<int32_t> usedBands;
    for (const CatalogueColor& color : palette.colors) {
      const std::string where = "palette '" + palette.name + "', colour " + std::to_string(color.id);
      claim(color.id, where);
      if (color.defaultIndex < 0 || color.defaultIndex >= bands || !usedBands.insert(color.defaultIndex).second) {
        refuse(where + ": its band is outside the palette or another colour's");
      }
    }
  }
  for (std::size_t c = 0; c < categories_.size(); ++c) {
    const CatalogueCategory& category = categories_[c];
    const std::string where = "category '" + category.name + "'";
    if (!palette(category.palette)) refuse(where + ": no palette '" + category.palette + "'");
    if (category.materials.empty()) refuse(where + ": no shared material");
    // Linked categories take one colour id between them, which can only be found in both if they
    // use the same palette. Comparing with earlier categories is enough, since linked() gives the
    // same answer either way round.
    for (std::size_t other = 0; other < c; ++other) {
      if (linked(c, other) && categories_[other].palette != category.palette) {
        refuse(where + " shares a material with category '" + categories_[other].name + "' but not its palette");
      }
    }
    for (bool female : {false, true}) {
      const std::vector<const CatalogueItem*> list = category.itemsFor(female);
      if (list.empty()) refuse(where + ": no items for the " + (female ? "female" : "male") + " body");
      // Starts at 1, so a None item may only lead a body's list, and a second one in the same list
      // is refused as well. A list without any None item passes.
      for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i]->isNone()) refuse(where + ": the None item comes first");
      }
    }
    for (const CatalogueItem& item : category.items) {
      const std::string at = where + ", item " + std::to_string(item.id);
      // None items skip claim(): their id is negative and may occur in many categories.
      if (item.isNone()) {
        if (item.shop || item.oppositeGenderID != -1) refuse(at + ": the None item is no good and has no variant");
        continue;
      }
      claim(item.id, at);
      if (!item.shop) refuse(at + ": no shop facts");
      if (category.name == "banner" && item.texture.empty()) refuse(at + ": a banner names its picture");
    }
  }
  // References between items, once every id is known.
  for (std::size_t c = 0; c < categories_.size(); ++c) {
    for (const CatalogueItem& item : categories_[c].items) {
      const std::string at = "category '" + categories_[c].name + "', item " + std::to_string(item.id);
      if (item.oppositeGenderID != -1) {
        const CatalogueItem* other = this->item(item.oppositeGenderID);
        const bool inCategory = other && std::any_of(categories_[c].items.begin(), categories_[c].items.end(),
                                                     [&](const CatalogueItem& i) { return &i == other; });
        // The pair must agree from both ends. If 101 is male and names 102, then 102 must be in
        // the same category, female, and name 101. An item for both bodies can have no variant.
        if (!inCategory || item.body == ItemBody::Both || other->body == ItemBody::Both || other->body == item.body ||
            other->oppositeGenderID != item.id) {
          refuse(at + ": its other-body variant " + std::to_string(item.oppositeGenderID) +
               " is no item of the other body in this category naming it back");
        }
      }
      for (const CatalogueCombination& combination : item.combinations) {
        // A combination may name an item of any category, but not None, because item() returns
        // null for -1.
        if (!this->item(combination.secondItemID)) {
          refuse(at + ": a combination with the unknown item " + std::to_string(combination.secondItemID));
        }
      }
    }
  }

  // The default look: a model's worth of owned defaults, linked colours alike.
  const CatalogueLook& look = defaultLook_;
  // Both lists are indexed by category position below, so their lengths are settled first.
  if (look.items.size() != categories_.size() || look.colors.size() != categories_.size()) {
    refuse("the default look has no item and colour for every category");
  }
  for (std::size_t c = 0; c < categories_.size(); ++c) {
    const CatalogueCategory& category = categories_[c];
    const std::string where = "the default look's " + category.name;
    const std::vector<const CatalogueItem*> list = category.itemsFor(look.female);
    auto worn = std::find_if(list.begin(), list.end(), [&](const CatalogueItem* i) { return i->id == look.items[c]; });
    if (worn == list.end()) refuse(where + ": " + std::to_string(look.items[c]) + " is no item of the body");
    // The None item has no shop, so it is let through before the shop is dereferenced; for any
    // other item check() has already made sure there is one.
    if (!(*worn)->isNone() && !(*worn)->shop->isDefault) refuse(where + ": the item is no default good");
    // Cannot be null here: every category's palette name was looked up earlier in check().
    const CataloguePalette* colors = palette(category.palette);
    auto color = std::find_if(colors->colors.begin(), colors->colors.end(),
                              [&](const CatalogueColor& k) { return k.id == look.colors[c]; });
    if (color == colors->colors.end() || !color->shop.isDefault) {
      refuse(where + ": " + std::to_string(look.colors[c]) + " is no default colour of its palette");
    }
    for (std::size_t other = 0; other < c; ++other) {
      if (linked(c, other) && look.colors[other] != look.colors[c]) refuse(where + ": linked categories differ in colour");
    }
  }
}

const CataloguePalette* CosmeticsCatalogue::palette(const std::string& name) const {
  for (const CataloguePalette& palette : palettes_) {
    if (palette.name == name) return &palette;
  }
  return nullptr;
}

const CatalogueItem* CosmeticsCatalogue::item(int32_t id) const {
  // None is no single item, as several categories can hold one, so a lookup by -1 finds nothing
  // instead of the first of them.
  if (id == -1) return nullptr;
  for (const CatalogueCategory& category : categories_) {
    for (const CatalogueItem& item : category.items) {
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}

// One common material name is enough. Both arguments are category positions and are not
// range-checked.
bool CosmeticsCatalogue::linked(std::size_t a, std::size_t b) const {
  for (const std::string& material : categories_[a].materials) {
    const std::vector<std::string>& other = categories_[b].materials;
    if (std::find(other.begin(), other.end(), material) != other.end()) return true;
  }
  return false;
}

// Dereferences each item's shop without a test, which rests on check() having refused real items
// that lack one. An item for both bodies gives one good. Colours have no name of their own and are
// listed as the palette's name and their id, such as "skin 500".
std::vector<CosmeticGood> CosmeticsCatalogue::goods() const {
  std::vector<CosmeticGood> goods;
  for (const CatalogueCategory& category : categories_) {
    for (const CatalogueItem& item : category.items) {
      if (!item.isNone()) goods.push_back(makeGood(item.id, "Item", genderTag(item), item.name, *item.shop));
    }
  }
  for (const CataloguePalette& palette : palettes_) {
    for (const CatalogueColor& color : palette.colors) {
      goods.push_back(makeGood(color.id, "Color", "Unisex", palette.name + " " + std::to_string(color.id), color.shop));
    }
  }
  return goods;
}
