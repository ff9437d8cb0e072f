// The translators' report screen: built in code on the first report, then only shown and
// hidden; its Submit button sends the note to the report endpoint and closes it.
#include <asio/ip/address.hpp>

#include "engine/log.h"
#include "engine/render/asset.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/corvel_localization.h"
#include "platform/http/http_client.h"

namespace {

using engine::Vector2;

constexpr const char* FONT = "Arial.ttf";
constexpr float BACKGROUND_ALPHA = 0.88235295f;

struct Placement {
  Vector2 anchorMin;
  Vector2 anchorMax;
  Vector2 pivot;
  Vector2 offsetMin;
  Vector2 offsetMax;
};

const Placement FILLS{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

engine::RectTransform* place(engine::GameObject* object, const Placement& placement) {
  auto* rect = object->getComponent<engine::RectTransform>();
  if (!rect) rect = object->addComponent<engine::RectTransform>();
  rect->setAnchorMin(placement.anchorMin);
  rect->setAnchorMax(placement.anchorMax);
  rect->setPivot(placement.pivot);
  rect->setOffsetMin(placement.offsetMin);
  rect->setOffsetMax(placement.offsetMax);
  return rect;
}

engine::GameObject* child(const char* name, engine::Transform* parent) {
  engine::GameObject* object = engine::GameObject::create(name, parent);
  object->addComponent<engine::RectTransform>();
  return object;
}

engine::Text* label(engine::GameObject* object, const char* text, float size, engine::TextAnchor alignment,
                    const engine::Color& color = engine::Color::white) {
  auto* label = object->addComponent<engine::Text>();
  label->richText = false;
  label->font = engine::AssetLibrary<engine::Font>::getOrCreate(FONT);
  label->text = text;
  label->fontSize = size;
  label->alignment = alignment;
  label->color = color;
  return label;
}

// A path segment as an address carries it: letters, digits and "-._~" as they are, every
// other byte as %XX.
std::string pathSegment(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0x0f];
    }
  }
  return out;
}

std::string base64(std::string_view bytes) {
  static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
    out += ALPHABET[value >> 18 & 63];
    out += ALPHABET[value >> 12 & 63];
    out += ALPHABET[value >> 6 & 63];
    out += ALPHABET[value & 63];
  }
  if (i + 1 == bytes.size()) {
    const unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    out += ALPHABET[value >> 18 & 63];
    out += ALPHABET[value >> 12 & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const unsigned value = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += ALPHABET[value >> 18 & 63];
    out += ALPHABET[value >> 12 & 63];
    out += ALPHABET[value >> 6 & 63];
    out += '=';
  }
  return out;
}

bool isLoopback(const std::string& host) {
  if (host == "localhost") return true;
  asio::error_code error;
  const asio::ip::address address = asio::ip::make_address(host, error);
  return !error && address.is_loopback();
}

// Why a report may not go to that address; empty when it may.
std::string refusal(const std::string& address) {
  if (address.empty()) return "no report address is set";
  const std::optional<http::Url> url = http::parseUrl(address);
  if (!url) return "the report address is not an http:// or https:// address";
  if (!url->secure && !isLoopback(url->host)) return "plain http:// reports only go to this machine";
  return {};
}

}  // namespace

engine::Canvas* CorvelLocalization::generateErrorReportingScreen() {
  using engine::TextAnchor;
  engine::GameObject* screen = engine::GameObject::create("translationErrorReport");
  screen->addComponent<engine::RectTransform>();
  auto* canvas = screen->addComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  screen->addComponent<engine::CanvasScaler>();
  screen->addComponent<engine::GraphicRaycaster>();
  engine::Transform* root = screen->transform();

  engine::GameObject* background = child("Background", root);
  background->addComponent<engine::Image>()->color = engine::Color(0, 0, 0, BACKGROUND_ALPHA);
  place(background, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {100, 100}});

  engine::GameObject* title = child("title", root);
  label(title, "Submit translation error", 20, TextAnchor::MiddleCenter);
  place(title, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -45}, {0, -15}});

  engine::GameObject* phrase = child("lblPhrase", root);
  engine::Text* phraseLine = label(phrase, "Phrase to submit", 25, TextAnchor::MiddleCenter);
  place(phrase, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -135}, {0, -105}});

  engine::GameObject* errorLabel = child("lblError", root);
  label(errorLabel, "Error", 20, TextAnchor::MiddleLeft);
  engine::RectTransform* errorRect = errorLabel->getComponent<engine::RectTransform>();
  errorRect->setAnchorMin(Vector2(0, 0.5f));
  errorRect->setAnchorMax(Vector2(1, 0.5f));
  errorRect->setPivot(Vector2(0.5f, 0.5f));
  errorRect->setOffsetMin(Vector2(15, 580));
  errorRect->setOffsetMax(Vector2(-15, errorRect->offsetMax().y));
  errorRect->setSizeDelta(Vector2(errorRect->sizeDelta().x, 30));

  engine::GameObject* note = child("txtError", root);
  note->addComponent<engine::Image>();
  auto* field = note->addComponent<engine::InputField>();
  engine::RectTransform* noteRect = place(note, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {15, 0}, {-15, 0}});
  noteRect->setSizeDelta(Vector2(noteRect->sizeDelta().x, 100));
  engine::GameObject* noteText = child("txtErrorText", note->transform());
  field->setTextComponent(label(noteText, "", 20, TextAnchor::UpperLeft, engine::Color::black));
  place(noteText, FILLS);

  const auto button = [&](const char* name, const char* textName, const char* text, const Placement& at,
                          void (*onClick)()) {
    engine::GameObject* object = child(name, root);
    object->addComponent<engine::Image>();
    object->addComponent<engine::Button>()->onClick.addListener(onClick);
    engine::RectTransform* rect = object->getComponent<engine::RectTransform>();
    rect->setAnchorMin(at.anchorMin);
    rect->setAnchorMax(at.anchorMax);
    rect->setPivot(at.pivot);
    rect->setOffsetMin(at.offsetMin);
    rect->setOffsetMax(Vector2(-15, errorRect->offsetMax().y));
    rect->setSizeDelta(Vector2(errorRect->sizeDelta().x, 50));
    engine::GameObject* caption = child(textName, object->transform());
    label(caption, text, 20, TextAnchor::MiddleCenter, engine::Color::black);
    place(caption, FILLS);
  };
  button("btnSubmit", "btnSubmitText", "Submit error", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {15, -280}, {}},
         &CorvelLocalization::submit);
  button("btnCancel", "btnCancelText", "Cancel", {{0, 0}, {1, 0}, {0.5f, 0}, {15, 15}, {}},
         &CorvelLocalization::hide);

  errorReporting = canvas;
  phraseTitle = phraseLine;
  inputError = field;
  return canvas;
}

void CorvelLocalization::submit() {
  std::string note = base64(inputError ? inputError->text() : std::string());
  for (char& c : note) {
    if (c == '/') c = '-';
  }
  const std::string address = ERROR_URL + pathSegment(readSheetId()) + "/" + pathSegment(currentLanguage) +
                              "/" + pathSegment(showingErrorReportPhraseId) + "/" + note;
  if (const std::string why = refusal(ERROR_URL); !why.empty()) {
    engine::log("Translation error report not sent: " + why);
  } else {
    http::GetOptions options;
    options.timeout = REPORT_TIMEOUT;
    const http::Response response = http::get(address, options);
    if (!response.ok()) engine::log(response.error);
  }
  hide();
}

void CorvelLocalization::hide() {
  if (errorReporting) errorReporting->gameObject()->setActive(false);
}
