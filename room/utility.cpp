#include "room/utility.h"

#include <charconv>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/layers.h"

namespace {

std::string_view zarvoLayerName(ZarvoLayer layer) {
  switch (layer) {
    case ZarvoLayer::Default: return "Default";
    case ZarvoLayer::Item: return "Item";
    case ZarvoLayer::Volumes: return "Volumes";
    case ZarvoLayer::ModalCam: return "ModalCam";
  }
  return "";
}

}  // namespace

float Utility::parseFloatIC(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // Not every standard library has a floating from_chars, so the C library reads the number in
  // the "C" locale; what from_chars would refuse (blanks inside, a second sign, hexadecimal) is
  // refused first.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const bool plus = text.starts_with('+');
  const std::string digits(plus ? text.substr(1) : text);
  const bool refused = digits.empty() || digits.front() == '+' || (plus && digits.front() == '-') ||
                       isSpace(digits.front()) || digits.find_first_of("xX") != std::string::npos;
  char* end = nullptr;
  errno = 0;
  const float value = refused ? 0.0f : strtof_l(digits.c_str(), &end, cLocale);
  if (refused || errno == ERANGE || end != digits.c_str() + digits.size()) {
    throw std::invalid_argument("Not a number: '" + std::string(text) + "'");
  }
  return value;
}

void Utility::applyZarvoLayerToGO(engine::GameObject& object, ZarvoLayer layer) {
  const int number = engine::LayerMask::nameToLayer(zarvoLayerName(layer));
  if (number < 0) {
    engine::logError("No layer for ZarvoLayer " + std::to_string(static_cast<int>(layer)) +
                     " on '" + object.name() + "'");
    return;
  }
  engine::setLayerRecursively(object, number);
}

int Utility::getSuffixNumberFromName(std::string_view name) {
  name = name.substr(0, name.find('#'));
  name = name.substr(0, name.find('.'));
  std::size_t start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  if (start == name.size()) return 1000;
  int value = 0;
  const auto [end, error] = std::from_chars(name.data() + start, name.data() + name.size(), value);
  (void)end;
  return error == std::errc::result_out_of_range ? INT_MAX : value;
}
