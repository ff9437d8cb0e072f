#include "room/utility.h"

#include <charconv>
#include <climits>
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
  // from_chars takes a minus sign but no plus sign.
  const bool plus = text.starts_with('+');
  const std::string_view digits = plus ? text.substr(1) : text;
  float value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || (plus && digits.starts_with('-')) || error != std::errc() ||
      end != digits.data() + digits.size()) {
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
