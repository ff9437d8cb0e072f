#include "platform/backend/script_data.h"

#include <cmath>
#include <limits>

namespace backend {

namespace {

std::optional<int64_t> wholeNumber(const nlohmann::json& value, int64_t low, int64_t high) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      uint64_t number = value.get<uint64_t>();
      if (number > static_cast<uint64_t>(high)) return std::nullopt;
      return static_cast<int64_t>(number);
    }
    int64_t number = value.get<int64_t>();
    if (number < low || number > high) return std::nullopt;
    return number;
  }
  if (value.is_number_float()) {
    // Other backends write whole numbers as 5.0; a fraction is not a whole number.
    double number = value.get<double>();
    if (!std::isfinite(number) || number != std::floor(number)) return std::nullopt;
    // high + 1 is exact for int32 and rounds to 2^63 itself for int64: both bounds are exclusive.
    if (number < static_cast<double>(low) || number >= static_cast<double>(high) + 1.0) {
      return std::nullopt;
    }
    return static_cast<int64_t>(number);
  }
  return std::nullopt;
}

std::optional<int32_t> int32Of(const nlohmann::json& value) {
  auto number = wholeNumber(value, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  if (!number) return std::nullopt;
  return static_cast<int32_t>(*number);
}

std::optional<float> floatOf(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<float>();
}

template <class T, class Read>
std::optional<std::vector<T>> listOf(const nlohmann::json* value, Read read) {
  if (value == nullptr || !value->is_array()) return std::nullopt;
  std::vector<T> list;
  list.reserve(value->size());
  for (const auto& element : *value) {
    std::optional<T> item = read(element);
    if (!item) return std::nullopt;
    list.push_back(std::move(*item));
  }
  return list;
}

}  // namespace

ScriptData::ScriptData() : object_(nlohmann::json::object()) {}

ScriptData::ScriptData(nlohmann::json object)
    : object_(object.is_object() ? std::move(object) : nlohmann::json::object()) {}

const nlohmann::json* ScriptData::find(const std::string& key) const {
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

bool ScriptData::has(const std::string& key) const { return find(key) != nullptr; }

std::optional<std::string> ScriptData::getString(const std::string& key) const {
  const nlohmann::json* value = find(key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<int32_t> ScriptData::getNumber(const std::string& key) const {
  const nlohmann::json* value = find(key);
  if (value == nullptr) return std::nullopt;
  return int32Of(*value);
}

std::optional<int64_t> ScriptData::getLong(const std::string& key) const {
  const nlohmann::json* value = find(key);
  if (value == nullptr) return std::nullopt;
  return wholeNumber(*value, std::numeric_limits<int64_t>::min(),
                     std::numeric_limits<int64_t>::max());
}

std::optional<float> ScriptData::getFloat(const std::string& key) const {
  const nlohmann::json* value = find(key);
  if (value == nullptr) return std::nullopt;
  return floatOf(*value);
}

std::optional<bool> ScriptData::getBoolean(const std::string& key) const {
  const nlohmann::json* value = find(key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<ScriptData> ScriptData::getObject(const std::string& key) const {
  const nlohmann::json* value = find(key);
  if (value == nullptr || !value->is_object()) return std::nullopt;
  return ScriptData(*value);
}

std::optional<std::vector<std::string>> ScriptData::getStringList(const std::string& key) const {
  return listOf<std::string>(find(key), [](const nlohmann::json& element) {
    return element.is_string() ? std::optional<std::string>(element.get<std::string>())
                               : std::nullopt;
  });
}

std::optional<std::vector<int32_t>> ScriptData::getIntList(const std::string& key) const {
  return listOf<int32_t>(find(key), int32Of);
}

std::optional<std::vector<float>> ScriptData::getFloatList(const std::string& key) const {
  return listOf<float>(find(key), floatOf);
}

std::optional<std::vector<ScriptData>> ScriptData::getObjectList(const std::string& key) const {
  return listOf<ScriptData>(find(key), [](const nlohmann::json& element) {
    return element.is_object() ? std::optional<ScriptData>(ScriptData(element)) : std::nullopt;
  });
}

ScriptData& ScriptData::set(const std::string& key, int64_t value) {
  object_[key] = value;
  return *this;
}

ScriptData& ScriptData::set(const std::string& key, int32_t value) {
  object_[key] = value;
  return *this;
}

ScriptData& ScriptData::set(const std::string& key, bool value) {
  object_[key] = value;
  return *this;
}

ScriptData& ScriptData::set(const std::string& key, const std::string& value) {
  object_[key] = value;
  return *this;
}

ScriptData& ScriptData::set(const std::string& key, const char* value) {
  object_[key] = std::string(value);
  return *this;
}

ScriptData& ScriptData::set(const std::string& key, const std::vector<int32_t>& value) {
  object_[key] = value;
  return *this;
}

ScriptData& ScriptData::set(const std::string& key, const ScriptData& value) {
  object_[key] = value.object_;
  return *this;
}

}  // namespace backend
