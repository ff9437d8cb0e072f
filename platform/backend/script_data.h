#pragma once
// Script data: the JSON object a backend answer carries, and the attributes and script data a
// request sends. The typed getters report an entry that is missing, or of another kind than
// asked, as nullopt, so that a reader decides what a broken answer means.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace backend {

class ScriptData {
 public:
  ScriptData();
  // Anything but an object becomes an empty object.
  explicit ScriptData(nlohmann::json object);

  bool has(const std::string& key) const;

  std::optional<std::string> getString(const std::string& key) const;
  // A whole number within the range of an int32.
  std::optional<int32_t> getNumber(const std::string& key) const;
  // A whole number within the range of an int64.
  std::optional<int64_t> getLong(const std::string& key) const;
  std::optional<float> getFloat(const std::string& key) const;
  std::optional<bool> getBoolean(const std::string& key) const;
  std::optional<ScriptData> getObject(const std::string& key) const;
  // A list whose every element has the asked kind; one stray element makes the list missing.
  std::optional<std::vector<std::string>> getStringList(const std::string& key) const;
  std::optional<std::vector<int32_t>> getIntList(const std::string& key) const;
  std::optional<std::vector<float>> getFloatList(const std::string& key) const;
  std::optional<std::vector<ScriptData>> getObjectList(const std::string& key) const;

  ScriptData& set(const std::string& key, int64_t value);
  ScriptData& set(const std::string& key, int32_t value);
  ScriptData& set(const std::string& key, bool value);
  ScriptData& set(const std::string& key, const std::string& value);
  ScriptData& set(const std::string& key, const char* value);
  ScriptData& set(const std::string& key, const std::vector<int32_t>& value);
  ScriptData& set(const std::string& key, const ScriptData& value);

  const nlohmann::json& json() const { return object_; }
  std::string dump() const { return object_.dump(); }

  bool operator==(const ScriptData& other) const { return object_ == other.object_; }

 private:
  const nlohmann::json* find(const std::string& key) const;

  nlohmann::json object_;
};

}  // namespace backend
