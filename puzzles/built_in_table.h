#pragma once
// The tables the puzzles ship with (levels and boards that both players index by one shared
// draw): each is read once a process and refused whole, with one error naming its asset, when any
// entry is bad.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace built_in_table {

// The file's "levels" when it is an object holding exactly `count` of them; else nothing, with
// `error` saying so.
const nlohmann::json* levels(const nlohmann::json& data, std::size_t count, std::string& error);

// The asset's data, or nothing after one error "<owner>: the <what> "<asset>" is missing" (a file
// that is there but holds no JSON has had its error logged by the loader).
std::optional<nlohmann::json> loadAsset(std::string_view owner, std::string_view what, const char* asset);

void logRefused(std::string_view owner, std::string_view what, const char* asset, const std::string& error);

// The asset read through `parse(data, error)`, the table's own checks.
template <class Parse>
auto load(std::string_view owner, std::string_view what, const char* asset, Parse parse)
    -> decltype(parse(std::declval<const nlohmann::json&>(), std::declval<std::string&>())) {
  const auto data = loadAsset(owner, what, asset);
  if (!data) return std::nullopt;
  std::string error;
  auto table = parse(*data, error);
  if (!table) logRefused(owner, what, asset, error);
  return table;
}

}  // namespace built_in_table
