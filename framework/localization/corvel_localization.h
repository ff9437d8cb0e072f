#pragma once
// The translators' variant of the localisation. Besides the language file it reads the
// translators' spreadsheet export (one CSV resource per language), remembers which key every
// translated text object shows, and lets a tester who holds a finger on a wrong text for more
// than 3 seconds open a report screen and send a correction note to the report endpoint.
// Nothing in the game starts it; a host that wants it calls `init` once, `translateCurrentScene`
// when a scene starts and `update` once per frame (main thread only).
//
// Spreadsheet export "CorvelLocalization/languages/<language>": cells separated by commas, rows
// by line feeds, carriage returns dropped; a double quote toggles quoting (inside quotes commas
// and line feeds belong to the cell) and two in a row put one into the cell. Cells are counted
// over the whole file, so each row holds exactly `width` cells (4 in English, 6 in the others):
// after two header rows, cell 0 of a row is the key and cell 2 its text.
//
// Reports go to ERROR_URL + sheet id + "/" + language + "/" + key + "/" + note (the note in
// Base64 with "/" as "-"). Only https:// addresses (with the server's certificate checked) and
// http:// to this machine are sent to; ERROR_URL is empty until a host names its endpoint.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/localization/localization.h"

class CorvelLocalization {
 public:
  static constexpr std::string_view DEFAULT_LANGUAGE = "English";
  // The report endpoint's base address, its path ending in "localizationError/".
  static inline std::string ERROR_URL;
  static constexpr std::string_view ERROR_TRANSLATION = "%%";
  static inline LanguageDictionaryRef dictionary;
  static inline LanguageDictionaryRef backupDictionary;
  static inline std::string currentLanguage;
  // The spreadsheet reader's buffers: the cell and the key.
  static inline std::string sharedTextBuilder;
  static inline std::string sharedLookupBuilder;
  // The dictionary came from the spreadsheet export (it did not when read from the language file).
  static inline bool usingServerDict = false;
  static inline bool usingServerDictBackup = false;
  static inline std::string showingErrorReportPhraseId;
  static inline engine::Ref<engine::Canvas> errorReporting;
  static inline engine::Ref<engine::Text> phraseTitle;
  static inline engine::Ref<engine::InputField> inputError;
  static inline bool defaultErrorReporting = true;
  // The key each translated text object shows. Entries hold handles: a destroyed object never
  // matches, even when a new one takes its place in memory.
  struct LocalizedObject {
    engine::Ref<engine::GameObject> object;
    std::string key;
  };
  static inline std::unordered_map<const engine::GameObject*, LocalizedObject> localizedObjects;
  static inline engine::Ref<engine::EventSystem> eventSystem;
  // Declared with the tool's state; nothing reads it.
  static inline engine::Ref<engine::GameObject> lastFrameSelectedObject;
  // Seconds the current long press has lasted.
  static inline float timePressed = 0.0f;

  // Seconds a press must last (strictly more) to open the report screen.
  static constexpr float LONG_PRESS_SECONDS = 3.0f;
  // How long a report may take before it is given up.
  static constexpr std::chrono::milliseconds REPORT_TIMEOUT{5000};

  static void init(bool useYAML, bool useYAMLBackup, bool defaultErrorReporting);
  // Null when the export is missing.
  static LanguageDictionaryRef loadLanguageCSV(const std::string& language);
  // The cells of an export read as `width` cells per row: a later value of a repeated key wins.
  static LanguageDictionaryRef parseCSV(std::string_view text, std::size_t width);
  static LanguageDictionaryRef loadLanguageYAML(const std::string& language);
  static LanguageDictionaryRef parseYaml(std::string_view text, std::string_view debugLocation);
  // The spreadsheet id of "CorvelLocalization/conf": the last "SheetId" line's part between its
  // first and second colon, trimmed; empty without one.
  static std::string readSheetId();

  static const std::string* lookupInMainDictionary(std::string_view line);
  static const std::string* lookupInBackupDictionary(std::string_view line);
  static std::string lookupInDictionary(std::string_view line, std::string_view defaultIfNotFound);
  // The text translated as Localization::translate does, each key looked up here first and in
  // English next; records the key of `translatedObj` (may be null).
  static std::string translate(std::string_view toTranslate, engine::GameObject* translatedObj);
  // The object's labels (plain, then rich text) and all its descendants', active or not.
  static void translateObject(engine::Transform* transform);
  static void translateCurrentScene();

  // Long-press detection, once per frame.
  static void update();
  static bool isShowingErrorScreen();
  static void showErrorReportingScreen(const std::string& phraseId, const std::string& phrase);
  static engine::Canvas* generateErrorReportingScreen();
  // `go` and its descendants that have a plain text label, depth first; appended to `output`
  // (a new list when null).
  static std::vector<engine::GameObject*>& getAllChilsdWithText(
      engine::GameObject* go, std::vector<engine::GameObject*>& output);
  static std::vector<engine::GameObject*> getAllChilsdWithText(engine::GameObject* go);

  // The key recorded for an object still alive, or null.
  static const std::string* recordedKey(const engine::GameObject* object);

 private:
  static void submit();
  static void hide();
};
