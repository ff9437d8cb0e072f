#include "framework/localization/corvel_localization.h"

#include "engine/device.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/time.h"

namespace {

constexpr std::size_t TEXT_BUILDER_CAPACITY = 1024;
constexpr std::size_t LOOKUP_BUILDER_CAPACITY = 64;
constexpr std::size_t ENGLISH_WIDTH = 4;
constexpr std::size_t OTHER_WIDTH = 6;
constexpr std::size_t HEADER_ROWS = 2;

LanguageDictionaryRef orEmpty(LanguageDictionaryRef dictionary) {
  return dictionary ? dictionary : std::make_shared<LanguageDictionary>();
}

std::string trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

void CorvelLocalization::init(bool useYAML, bool useYAMLBackup, bool defaultErrorReportingOn) {
  const std::string language = engine::Device::systemLanguage();
  if (language != currentLanguage) {
    engine::log("Selected language: " + language);
    currentLanguage = language;
    dictionary = orEmpty(useYAML ? loadLanguageYAML(language) : loadLanguageCSV(language));
    if (language == DEFAULT_LANGUAGE && useYAML == useYAMLBackup) {
      backupDictionary = dictionary;
    } else {
      const std::string english(DEFAULT_LANGUAGE);
      backupDictionary = orEmpty(useYAMLBackup ? loadLanguageYAML(english) : loadLanguageCSV(english));
    }
  }
  defaultErrorReporting = defaultErrorReportingOn;
  if (defaultErrorReporting) eventSystem = engine::EventSystem::current();
  localizedObjects.clear();
  usingServerDict = !useYAML;
  usingServerDictBackup = !useYAMLBackup;
}

LanguageDictionaryRef CorvelLocalization::loadLanguageCSV(const std::string& language) {
  const auto text = engine::Resources::loadText("CorvelLocalization/languages/" + language);
  if (!text) return nullptr;
  return parseCSV(*text, language == DEFAULT_LANGUAGE ? ENGLISH_WIDTH : OTHER_WIDTH);
}

LanguageDictionaryRef CorvelLocalization::parseCSV(std::string_view text, std::size_t width) {
  auto result = std::make_shared<LanguageDictionary>();
  std::string& cell = sharedTextBuilder;
  cell.clear();
  cell.reserve(TEXT_BUILDER_CAPACITY);
  std::string& key = sharedLookupBuilder;
  key.clear();
  key.reserve(LOOKUP_BUILDER_CAPACITY);
  std::size_t index = 0;
  bool quoted = false;

  // Every cell of the file, counted in one sequence over all rows.
  const auto endCell = [&] {
    if (index >= HEADER_ROWS * width) {
      if (index % width == 0) {
        key = cell;
      } else if ((index - 2) % width == 0 && !key.empty() && !cell.empty()) {
        result->set(key, cell);
      }
    }
    cell.clear();
    ++index;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') continue;
    if (c == '"') {
      if (i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (!quoted && (c == ',' || c == '\n')) {
      endCell();
    } else {
      cell += c;
    }
  }
  endCell();
  return result;
}

LanguageDictionaryRef CorvelLocalization::loadLanguageYAML(const std::string& language) {
  return Localization::loadLanguage(language);
}

LanguageDictionaryRef CorvelLocalization::parseYaml(std::string_view text, std::string_view debugLocation) {
  return Localization::parseYaml(text, debugLocation);
}

std::string CorvelLocalization::readSheetId() {
  const auto conf = engine::Resources::loadText("CorvelLocalization/conf");
  if (!conf) return {};
  std::string sheetId;
  std::string_view rest = *conf;
  while (!rest.empty()) {
    const std::size_t feed = rest.find('\n');
    const std::string_view line = rest.substr(0, feed);
    rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
    const std::size_t colon = line.find(':');
    if (line.substr(0, 7) != "SheetId" || colon == std::string_view::npos) continue;
    const std::size_t second = line.find(':', colon + 1);
    sheetId = trim(line.substr(colon + 1, second == std::string_view::npos ? std::string_view::npos
                                                                           : second - colon - 1));
  }
  return sheetId;
}

const std::string* CorvelLocalization::lookupInMainDictionary(std::string_view line) {
  return dictionary ? dictionary->find(line) : nullptr;
}

const std::string* CorvelLocalization::lookupInBackupDictionary(std::string_view line) {
  return backupDictionary ? backupDictionary->find(line) : nullptr;
}

std::string CorvelLocalization::lookupInDictionary(std::string_view line, std::string_view defaultIfNotFound) {
  if (const std::string* found = lookupInMainDictionary(line)) return *found;
  if (const std::string* found = lookupInBackupDictionary(line)) return *found;
  return std::string(defaultIfNotFound);
}

std::string CorvelLocalization::translate(std::string_view toTranslate, engine::GameObject* translatedObj) {
  bool foundInMain = false;
  bool fromBackup = false;
  bool lastFound = false;
  std::string lastKey;
  std::string result = Localization::translate(toTranslate, [&](std::string_view key) {
    lastKey = std::string(key);
    lastFound = true;
    if (const std::string* found = lookupInMainDictionary(key)) {
      foundInMain = true;
      return *found;
    }
    fromBackup = true;
    if (const std::string* found = lookupInBackupDictionary(key)) return *found;
    lastFound = false;
    return std::string(ERROR_TRANSLATION);
  });
  if (translatedObj && lastFound) {
    if ((foundInMain && usingServerDict) || (fromBackup && usingServerDictBackup)) {
      localizedObjects[translatedObj] = {translatedObj, lastKey};
    }
  }
  return result;
}

void CorvelLocalization::translateObject(engine::Transform* transform) {
  engine::GameObject* object = transform->gameObject();
  const std::vector<engine::Text*> labels = object->getComponents<engine::Text>();
  for (engine::Text* label : labels) {
    if (!label->richText) label->text = translate(label->text, object);
  }
  for (engine::Text* label : labels) {
    if (label->richText) label->text = translate(label->text, object);
  }
  for (int i = 0; i < transform->childCount(); ++i) translateObject(transform->getChild(i));
}

void CorvelLocalization::translateCurrentScene() {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::GameObject* root : engine::SceneManager::sceneAt(i)->rootObjects()) {
      translateObject(root->transform());
    }
  }
}

const std::string* CorvelLocalization::recordedKey(const engine::GameObject* object) {
  if (!object) return nullptr;
  const auto found = localizedObjects.find(object);
  if (found == localizedObjects.end() || found->second.object.get() != object) return nullptr;
  return &found->second.key;
}

void CorvelLocalization::update() {
  engine::GameObject* candidate = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
  if (eventSystem) {
    engine::PointerEventData pointer;
    pointer.pointerId = -1;
    pointer.position = engine::Vector2(engine::Input::mousePosition());
    std::vector<engine::RaycastResult> hits;
    eventSystem->raycastAll(pointer, hits);
    for (const engine::RaycastResult& hit : hits) {
      engine::GameObject* object = hit.gameObject.get();
      if (!object) continue;
      if (recordedKey(object)) {
        candidate = object;
        break;
      }
      engine::Transform* transform = object->transform();
      for (int i = 0; i < transform->childCount(); ++i) {
        engine::GameObject* child = transform->getChild(i)->gameObject();
        if (recordedKey(child)) {
          candidate = child;
          break;
        }
      }
    }
  }

  const std::string* key = recordedKey(candidate);
  if (engine::Input::getMouseButton(0) && defaultErrorReporting && key) {
    timePressed += engine::Time::deltaTime();
    if (timePressed <= LONG_PRESS_SECONDS) return;
    const engine::Text* label = nullptr;
    for (const engine::Text* text : candidate->getComponents<engine::Text>()) {
      if (!text->richText) {
        label = text;
        break;
      }
    }
    const std::string phraseId = *key;
    showErrorReportingScreen(phraseId, label ? label->text : std::string());
    timePressed = 0.0f;
    return;
  }
  timePressed = 0.0f;
}

bool CorvelLocalization::isShowingErrorScreen() {
  return errorReporting && errorReporting->isActiveAndEnabled();
}

void CorvelLocalization::showErrorReportingScreen(const std::string& phraseId, const std::string& phrase) {
  showingErrorReportPhraseId = phraseId;
  if (!errorReporting || !phraseTitle) generateErrorReportingScreen();
  engine::GameObject* screen = errorReporting->gameObject();
  screen->setActive(false);
  screen->setActive(true);
  phraseTitle->text = phrase;
  if (inputError) inputError->setText("");
}

std::vector<engine::GameObject*>& CorvelLocalization::getAllChilsdWithText(
    engine::GameObject* go, std::vector<engine::GameObject*>& output) {
  for (const engine::Text* text : go->getComponents<engine::Text>()) {
    if (!text->richText) {
      output.push_back(go);
      break;
    }
  }
  engine::Transform* transform = go->transform();
  for (int i = 0; i < transform->childCount(); ++i) {
    getAllChilsdWithText(transform->getChild(i)->gameObject(), output);
  }
  return output;
}

std::vector<engine::GameObject*> CorvelLocalization::getAllChilsdWithText(engine::GameObject* go) {
  std::vector<engine::GameObject*> output;
  getAllChilsdWithText(go, output);
  return output;
}
