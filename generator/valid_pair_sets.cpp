/*
 * Loads a theme's three id lists from JSON into the generation context and accepts a file only as
 * a whole. Small readers check one level each, from the field to its list to a single id, and the
 * first problem throws an error that starts with the file name. The load function catches that
 * error, logs it and returns false. It builds all three lists in locals before it assigns any, so
 * a rejected file never leaves the context half updated.
 */
#include "generator/valid_pair_sets.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "generator/generator_error.h"

namespace {

constexpr const char* kPickupPairs = "validQuestPickupPairs";
constexpr const char* kTwoPickups = "validParentsWithTwoPickups";
constexpr const char* kNestedPairs = "validQuestNestedPairs";

struct PairSetReader {
  std::string file;

  // Callers rely on this not returning: `list`, for one, dereferences its iterator right after the
  // check.
  [[noreturn]] void fail(const std::string& problem) const { throw GeneratorError(file + ": " + problem); }

  const nlohmann::json& list(const nlohmann::json& root, const char* field) const {
    auto found = root.find(field);
    if (found == root.end()) fail(std::string("no field ") + field);
    if (!found->is_array()) fail(std::string(field) + " is not a list");
    return *found;
  }

  PID id(const nlohmann::json& value, const std::string& entry) const {
    // Checked before the read because a wrong type would make the JSON library throw its own
    // exception, which the load function does not catch.
    if (!value.is_string()) fail(entry + " is not an id");
    return PID(value.get<std::string>());
  }

  std::vector<QuestPair> pairs(const nlohmann::json& root, const char* field, bool nested) const {
    std::vector<QuestPair> read;
    const nlohmann::json& entries = list(root, field);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Names the entry for messages, counting from 0: a bad second pair is reported as
      // validQuestPickupPairs[1].
      const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
      const nlohmann::json& e = entries[i];
      if (!e.is_array() || e.size() != 3) fail(entry + " is not a pair of three ids");
      QuestPair pair{id(e[0], entry), id(e[1], entry), id(e[2], entry)};
      if (nested && !PID::isNone(pair.pickup2)) fail(entry + " names a second pickup, which a nested pair has not");
      // Searches the entries read so far, which keeps file order and blames the later of two equal
      // entries.
      if (std::find(read.begin(), read.end(), pair) != read.end()) {
        fail(entry + " (" + pair.parent.value() + ", " + pair.pickup.value() + ", " + pair.pickup2.value() +
             ") is listed twice");
      }
      read.push_back(pair);
    }
    return read;
  }

  std::vector<PID> ids(const nlohmann::json& root, const char* field) const {
    std::vector<PID> read;
    const nlohmann::json& entries = list(root, field);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
      PID parent = id(entries[i], entry);
      if (std::find(read.begin(), read.end(), parent) != read.end()) {
        fail(entry + " (" + parent.value() + ") is listed twice");
      }
      read.push_back(std::move(parent));
    }
    return read;
  }
};

}  // namespace

std::filesystem::path validPairSetsFile(const std::string& theme) {
  return engine::dataRoot() / "generator" / (theme + ".json");
}

bool loadValidPairSets(const std::filesystem::path& file, Generation& gen) {
  const PairSetReader reader{file.string()};
  try {
    const std::optional<std::string> text = engine::Storage::readFile(file);
    if (!text) reader.fail("cannot be read");
    // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value
    // and is reported like other problems.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded()) reader.fail("is not JSON");
    if (!root.is_object()) reader.fail("is not an object of the three sets");
    for (const auto& [field, value] : root.items()) {
      // `field` is a std::string, so this compares text, not pointers. Running before the lists
      // are read, it reports a misspelled field by the name in the file rather than as a missing
      // one.
      if (field != kPickupPairs && field != kTwoPickups && field != kNestedPairs) {
        reader.fail("unknown field " + field);
      }
    }
    std::vector<QuestPair> pickupPairs = reader.pairs(root, kPickupPairs, false);
    std::vector<PID> twoPickups = reader.ids(root, kTwoPickups);
    std::vector<QuestPair> nestedPairs = reader.pairs(root, kNestedPairs, true);
    gen.validQuestPickupPairs = std::move(pickupPairs);
    gen.validParentsWithTwoPickups = std::move(twoPickups);
    gen.validQuestNestedPairs = std::move(nestedPairs);
    return true;
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return false;
  }
}
