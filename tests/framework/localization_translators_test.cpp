// The translators' tool: the spreadsheet reader's table, the sheet id, which dictionaries init
// loads, which keys translate records, the long press that opens the report screen and the
// screen's layout.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/corvel_localization.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui_builder.h"

using engine::Vector2;
using Entries = std::vector<std::pair<std::string, std::string>>;

namespace {

// Sets only where data is read from and which language the device reports. Dictionaries loaded
// earlier stay as they are until the next init, so a test calls this before init.
void useFixtures(const std::string& language) {
  engine::setDataRoot(QUORVIA_FIXTURES "/translation");
  engine::Device::setSystemLanguage(language);
}

// A null reference and an empty dictionary both come out as an empty list, so a test that must
// tell them apart compares the reference itself with nullptr.
Entries entries(const LanguageDictionaryRef& dictionary) {
  return dictionary ? dictionary->entries() : Entries{};
}

}  // namespace

TEST(CorvelLocalizationCsv, ReadsCellsAcrossTheWholeFile) {
  // The parser passes over the first two rows' worth of cells, here eight, whatever they hold. The
  // case without these rows shows it: its two data rows are taken for headers and nothing is
  // added.
  const std::string headers = "Key,Context,Text,Notes\n,,,\n";
  struct Case {
    const char* name;
    std::string text;
    Entries expected;
  };
  // Cells are read as one stream, and both a comma and a line feed end a cell, unless they stand
  // inside quotes. Every four cells then make a row, with the key first and the text third, so a
  // row's place depends on the cell count and not on the line breaks.
  const std::vector<Case> cases = {
      {"quoted comma and line break", headers + "a,,\"one, two\nthree\",\n", {{"a", "one, two\nthree"}}},
      {"doubled quotes", headers + "a,,\"say \"\"hi\"\"\",\nb,,x\"\"y,\n", {{"a", "say \"hi\""}, {"b", "x\"y"}}},
      {"empty text adds nothing", headers + "a,,,\nb,,B,\n", {{"b", "B"}}},
      {"empty key adds nothing", headers + ",,A,\nb,,B,\n", {{"b", "B"}}},
      {"carriage returns dropped", headers + "a,,A\r,\r\nb,,B,\r\n", {{"a", "A"}, {"b", "B"}}},
      // A row of five cells moves every later row by one cell: keys and texts are read off
      // the wrong columns ("extra" takes the empty cell after "b"), so nothing more is added.
      {"five-cell row shifts", headers + "a,,A,,extra\nb,,B,\nc,,C,\n", {{"a", "A"}}},
      // A blank line is one empty cell: the next row's key becomes its context.
      {"blank line shifts", headers + "a,,A,\n\nb,,B,\nc,,C,\n", {{"a", "A"}}},
      {"final line feed", headers + "a,,A,\nb,,B,", {{"a", "A"}, {"b", "B"}}},
      {"repeated key keeps the later value", headers + "a,,A,\na,,A2,\n", {{"a", "A2"}}},
      {"headers give nothing", "a,,A,\nb,,B,\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entries(CorvelLocalization::parseCSV(c.text, 4)), c.expected);
  }
  // Six cells a row in the other languages.
  EXPECT_EQ(entries(CorvelLocalization::parseCSV("k,c,t,e,s,n\n,,,,,\na,,Ä,A,ok,\n", 6)),
            (Entries{{"a", "Ä"}}));
}

TEST(CorvelLocalizationCsv, ExportsAndTheSheetIdFromResources) {
  // The device language does not matter to loadLanguageCSV, which takes the language as an
  // argument: English is read here while the device says German.
  useFixtures("German");
  EXPECT_EQ(entries(CorvelLocalization::loadLanguageCSV("English")),
            (Entries{{"play", "Play"}, {"quit", "Quit, now"}, {"hello", "Hello"}}));
  EXPECT_EQ(entries(CorvelLocalization::loadLanguageCSV("German")),
            (Entries{{"play", "Spielen"}, {"hello", "Hallo"}}));
  // A language without an export gives a null reference, not an empty dictionary. The entries
  // helper would hide that difference, so the pointer is compared directly.
  EXPECT_EQ(CorvelLocalization::loadLanguageCSV("French"), nullptr);
  // The last "SheetId" line, between its first and second colon, trimmed.
  EXPECT_EQ(CorvelLocalization::readSheetId(), "sheet 7/b");
  // The second call gives another id, so readSheetId looks at the data root each time and keeps no
  // earlier result. The root stays changed after this test, which is why tests that need the
  // fixtures set them again.
  engine::setDataRoot({});
  EXPECT_EQ(CorvelLocalization::readSheetId(), "quorvia-drimmel-local");
}

TEST(CorvelLocalization, InitLoadsTheChosenReadersOnlyOnALanguageChange) {
  testing_support::LogCapture log;
  useFixtures("German");
  // The first two arguments choose the reader for the main and the backup dictionary: false takes
  // the spreadsheet export, true the language file. The third becomes defaultErrorReporting. Here
  // "play" is "Spielen" from the export, while the backup holds the language file's text.
  CorvelLocalization::init(false, true, true);
  EXPECT_TRUE(log.contains("Selected language: German"));
  EXPECT_EQ(CorvelLocalization::currentLanguage, "German");
  EXPECT_EQ(*CorvelLocalization::lookupInMainDictionary("play"), "Spielen");
  EXPECT_EQ(*CorvelLocalization::lookupInBackupDictionary("play"), "Play from the language file");
  EXPECT_TRUE(CorvelLocalization::usingServerDict);
  EXPECT_FALSE(CorvelLocalization::usingServerDictBackup);
  // The German export has no "quit", and the backup loaded here gives no text for it either, so
  // the second argument comes back unchanged.
  EXPECT_EQ(CorvelLocalization::lookupInDictionary("quit", "none"), "none");
  EXPECT_EQ(CorvelLocalization::lookupInDictionary("hello", "none"), "Hallo");

  // Same language: the dictionaries stay, the flags follow the call.
  const auto before = CorvelLocalization::dictionary;
  // The earlier init already logged the language. Without clearing, that line would still be found
  // and the check for no new selection would fail.
  log.clear();
  // The first flag now says language file although the dictionary still holds the export's texts.
  // After an init in the same language, flags and contents can therefore disagree.
  CorvelLocalization::init(true, true, false);
  EXPECT_EQ(CorvelLocalization::dictionary, before);
  EXPECT_FALSE(log.contains("Selected language"));
  EXPECT_FALSE(CorvelLocalization::usingServerDict);
  EXPECT_FALSE(CorvelLocalization::defaultErrorReporting);

  // English with both readers alike shares one dictionary; a missing export is empty.
  engine::Device::setSystemLanguage("English");
  CorvelLocalization::init(false, false, true);
  EXPECT_EQ(CorvelLocalization::backupDictionary, CorvelLocalization::dictionary);
  engine::Device::setSystemLanguage("French");
  CorvelLocalization::init(false, false, true);
  // French has no export, and the null result of the loader becomes an empty dictionary, so
  // lookups need no null check on it. The backup is still the English export with its three
  // entries: play, quit and hello.
  EXPECT_EQ(CorvelLocalization::dictionary->size(), 0u);
  EXPECT_EQ(CorvelLocalization::backupDictionary->size(), 3u);
}

TEST(CorvelLocalization, TranslateRecordsTheLastKeyOfExportTexts) {
  useFixtures("German");
  CorvelLocalization::init(false, false, true);
  engine::GameObject* main = engine::GameObject::create("main");
  engine::GameObject* backup = engine::GameObject::create("backup");
  engine::GameObject* missing = engine::GameObject::create("missing");
  engine::GameObject* plain = engine::GameObject::create("plain");
  // A key stands between two percent signs and everything outside them is copied, so the
  // exclamation mark stays.
  EXPECT_EQ(CorvelLocalization::translate("%play%!", main), "Spielen!");
  // "hello" comes from the German main dictionary and "quit" only from the English backup. Both
  // are export texts, so the later key, "quit", is the one recorded.
  EXPECT_EQ(CorvelLocalization::translate("%hello% %quit%", backup), "Hallo Quit, now");
  // An unknown key loses its name but keeps both percent signs. It is also the last key, and it
  // leaves the object without a record even though "play" before it was found.
  EXPECT_EQ(CorvelLocalization::translate("%play% %nothing%", missing), "Spielen %%");
  EXPECT_EQ(CorvelLocalization::translate("no keys", plain), "no keys");
  // The object is only needed for the record, so null is accepted and the text is translated all
  // the same.
  EXPECT_EQ(CorvelLocalization::translate("%play%", nullptr), "Spielen");
  EXPECT_EQ(*CorvelLocalization::recordedKey(main), "play");
  EXPECT_EQ(*CorvelLocalization::recordedKey(backup), "quit");
  EXPECT_EQ(CorvelLocalization::recordedKey(missing), nullptr);
  EXPECT_EQ(CorvelLocalization::recordedKey(plain), nullptr);

  // Texts from the language file are not the spreadsheet's: nothing to report against.
  CorvelLocalization::init(true, false, true);
  // init empties the records even when the language is unchanged, so objects translated before it
  // cannot be reported until they are translated again.
  EXPECT_TRUE(CorvelLocalization::localizedObjects.empty());
  // The text is still "Spielen", since the dictionaries were not reloaded. What stops the record
  // is the main flag, which now says language file. The backup flag still says export, so "quit"
  // below is recorded.
  EXPECT_EQ(CorvelLocalization::translate("%play%", main), "Spielen");
  EXPECT_EQ(CorvelLocalization::recordedKey(main), nullptr);
  EXPECT_EQ(CorvelLocalization::translate("%quit%", main), "Quit, now");
  EXPECT_EQ(*CorvelLocalization::recordedKey(main), "quit");

  // A destroyed object never matches.
  engine::destroyImmediate(main);
  // The new object is made straight after the other is destroyed and may get the same address. A
  // record matched by bare address would then hand it the key "quit".
  engine::GameObject* later = engine::GameObject::create("later");
  EXPECT_EQ(CorvelLocalization::recordedKey(later), nullptr);
}

TEST(CorvelLocalization, TranslateObjectWalksLabelsAndChildrenActiveOrNot) {
  useFixtures("German");
  CorvelLocalization::init(false, false, true);
  engine::GameObject* root = engine::GameObject::create("root");
  auto* title = root->addComponent<engine::Text>();
  title->richText = false;
  title->text = "%play%";
  engine::GameObject* hidden = engine::GameObject::create("hidden", root->transform());
  // An inactive child is translated too, so its text is already right when it is shown later.
  hidden->setActive(false);
  auto* rich = hidden->addComponent<engine::Text>();
  rich->richText = true;
  // Only the key between the percent signs is replaced; the markup around it passes through
  // untouched.
  rich->text = "<b>%hello%</b>";
  // A child without a label must be passed over without stopping the walk.
  engine::GameObject::create("empty", root->transform());
  CorvelLocalization::translateObject(root->transform());
  EXPECT_EQ(title->text, "Spielen");
  EXPECT_EQ(rich->text, "<b>Hallo</b>");
  // The record belongs to the object that carries the label, not to the root the walk began from.
  EXPECT_EQ(*CorvelLocalization::recordedKey(hidden), "hello");
  // This search includes the object it starts from but does not list the hidden child, although
  // that child has a label. translateObject, in contrast, reached it.
  EXPECT_EQ(CorvelLocalization::getAllChilsdWithText(root), std::vector<engine::GameObject*>{root});
}

namespace {

// A canvas with a translated button text: the label's object is a child of the button, which
// the pointer hits first.
struct TranslatedScreen {
  engine::GameObject* button = nullptr;
  engine::GameObject* label = nullptr;
};

// Builds a scene in which the point (400, 300), the middle of the screen, lies on the button.
TranslatedScreen screen() {
  useFixtures("German");
  engine::Device::setScreenSize(800, 600);
  engine::Canvas* canvas = testing_support::makeCanvas("Canvas", Vector2(800, 600));
  engine::RectTransform* button = testing_support::makeRect("button", canvas->transform(), {});
  button->gameObject()->addComponent<engine::Image>();
  engine::RectTransform* label = testing_support::makeRect("label", button, {});
  auto* text = label->gameObject()->addComponent<engine::Text>();
  text->richText = false;
  // The label takes no pointer hits, so the button's image is what gets hit. The record sits on
  // the label, so finding the phrase means looking from the hit object down to its children.
  text->raycastTarget = false;
  text->text = "%play%";
  engine::Host::step();
  CorvelLocalization::init(false, false, true);
  // This must follow init, which empties the records. In the other order the text would be
  // translated, but no hold would find a phrase.
  CorvelLocalization::translateObject(canvas->transform());
  return {button->gameObject(), label->gameObject()};
}

}  // namespace

TEST(CorvelLocalization, AHoldOfMoreThanThreeSecondsOpensTheReportOnce) {
  screen();
  engine::Host::setFixedStep(0.1f);
  engine::ScriptedInput::moveMouse(Vector2(400, 300));
  engine::ScriptedInput::pressMouse();
  // The step advances the clock and applies the scripted input, and update then reads both, so the
  // step has to come first.
  const auto frame = [] {
    engine::Host::step();
    CorvelLocalization::update();
  };
  // The frame of the press counts as well: 29 frames of 0.1 s give 2.9 s, the 30th gives 3.0 s and
  // opens nothing, and the 31st passes the limit. The sum of 0.1f is not exact, hence the
  // tolerance.
  for (int i = 0; i < 29; ++i) frame();
  EXPECT_NEAR(CorvelLocalization::timePressed, 2.9f, 1e-4f);
  EXPECT_FALSE(CorvelLocalization::isShowingErrorScreen());
  frame();  // 3.0 s: not more than 3
  EXPECT_FALSE(CorvelLocalization::isShowingErrorScreen());
  frame();
  ASSERT_TRUE(CorvelLocalization::isShowingErrorScreen());
  EXPECT_EQ(CorvelLocalization::showingErrorReportPhraseId, "play");
  EXPECT_EQ(CorvelLocalization::phraseTitle->text, "Spielen");
  EXPECT_EQ(CorvelLocalization::timePressed, 0.0f);
  // Kept to show that a second report uses the same canvas instead of building another.
  const engine::Canvas* first = CorvelLocalization::errorReporting;
  // The count starts again, and the next report reuses the screen.
  frame();
  EXPECT_NEAR(CorvelLocalization::timePressed, 0.1f, 1e-4f);
  // Text left from an earlier report must not carry over to the next phrase, so
  // showErrorReportingScreen has to empty the field.
  CorvelLocalization::inputError->setText("typed");
  CorvelLocalization::showErrorReportingScreen("quit", "Quit, now");
  EXPECT_EQ(CorvelLocalization::errorReporting.get(), first);
  EXPECT_EQ(CorvelLocalization::inputError->text(), "");

  // Released: the count drops.
  engine::ScriptedInput::releaseMouse();
  frame();
  frame();
  EXPECT_EQ(CorvelLocalization::timePressed, 0.0f);
}

// The mouse stays pressed through the whole test, so a count of zero never comes from a release.
// The first check starts from a running count, and the later ones show that no count begins.
TEST(CorvelLocalization, NoCandidateNoCount) {
  TranslatedScreen s = screen();
  engine::ScriptedInput::moveMouse(Vector2(400, 300));
  engine::ScriptedInput::pressMouse();
  engine::Host::step();
  CorvelLocalization::update();
  // No fixed step is set in this test, so only a positive count is asked for, not an exact one.
  EXPECT_GT(CorvelLocalization::timePressed, 0.0f);
  // Gone: its record no longer counts.
  engine::destroyImmediate(s.label);
  engine::Host::step();
  CorvelLocalization::update();
  EXPECT_EQ(CorvelLocalization::timePressed, 0.0f);
  // Off the text.
  screen();
  engine::ScriptedInput::moveMouse(Vector2(10, 10));
  engine::Host::step();
  CorvelLocalization::update();
  EXPECT_EQ(CorvelLocalization::timePressed, 0.0f);
  // Reporting switched off.
  engine::ScriptedInput::moveMouse(Vector2(400, 300));
  // The flag is static and stays off after this test, until an init sets it again from its third
  // argument.
  CorvelLocalization::defaultErrorReporting = false;
  engine::Host::step();
  CorvelLocalization::update();
  EXPECT_EQ(CorvelLocalization::timePressed, 0.0f);
}

TEST(CorvelLocalization, TheReportScreenLayout) {
  engine::Device::setScreenSize(800, 600);
  // Called directly, without init or a translated text: building the screen depends on neither.
  engine::Canvas* canvas = CorvelLocalization::generateErrorReportingScreen();
  EXPECT_EQ(canvas->gameObject()->name(), "translationErrorReport");
  EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceOverlay);
  EXPECT_NE(canvas->getComponent<engine::CanvasScaler>(), nullptr);
  EXPECT_NE(canvas->getComponent<engine::GraphicRaycaster>(), nullptr);
  engine::Transform* root = canvas->transform();
  std::vector<std::string> names;
  for (int i = 0; i < root->childCount(); ++i) names.push_back(root->getChild(i)->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Background", "title", "lblPhrase", "lblError", "txtError",
                                             "btnSubmit", "btnCancel"}));
  // An ASSERT macro returns without a value and cannot stand in a lambda that returns one. A
  // missing path is therefore reported here and comes back as null, which the placement loop
  // checks before using it.
  const auto rect = [&](const std::string& path) {
    engine::Transform* found = root->find(path);
    EXPECT_NE(found, nullptr) << path;
    return dynamic_cast<engine::RectTransform*>(found);
  };
  const auto text = [&](const std::string& path) { return rect(path)->gameObject()->getComponent<engine::Text>(); };
  struct Expected {
    std::string path;
    Vector2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
  };
  // Offsets are measured from the anchors, the lower left corner first. The title hangs from the
  // top edge, from 45 to 15 below it, so it is 30 high. btnCancel stands 15 above the bottom and
  // is 50 high. With x offsets of 15 and -15, a control in a parent 800 wide spans 15 to 785.
  // Background reaches 100 past every edge.
  const std::vector<Expected> placements = {
      {"Background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {100, 100}},
      {"title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -45}, {0, -15}},
      {"lblPhrase", {0, 1}, {1, 1}, {0.5f, 1}, {0, -135}, {0, -105}},
      // The settings apply in order to a new rect transform of 100 × 100: the upper offset's y
      // is then 50, and the heights are set around the pivot.
      {"lblError", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {15, 300}, {-15, 330}},
      {"txtError", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {15, -50}, {-15, 50}},
      {"txtError/txtErrorText", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
      {"btnSubmit", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {15, 0}, {-15, 50}},
      {"btnCancel", {0, 0}, {1, 0}, {0.5f, 0}, {15, 15}, {-15, 65}},
      {"btnCancel/btnCancelText", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
  };
  for (const Expected& e : placements) {
    SCOPED_TRACE(e.path);
    engine::RectTransform* r = rect(e.path);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->anchorMin(), e.anchorMin);
    EXPECT_EQ(r->anchorMax(), e.anchorMax);
    EXPECT_EQ(r->pivot(), e.pivot);
    EXPECT_EQ(r->offsetMin(), e.offsetMin);
    EXPECT_EQ(r->offsetMax(), e.offsetMax);
  }
  // Black with an alpha of 225/255, so what lies behind the report still shows faintly.
  EXPECT_EQ(rect("Background")->gameObject()->getComponent<engine::Image>()->color,
            engine::Color(0, 0, 0, 0.88235295f));
  struct Label {
    std::string path;
    std::string text;
    float size;
    engine::TextAnchor alignment;
    engine::Color color;
  };
  using engine::TextAnchor;
  const std::vector<Label> labels = {
      {"title", "Submit translation error", 20, TextAnchor::MiddleCenter, engine::Color::white},
      {"lblPhrase", "Phrase to submit", 25, TextAnchor::MiddleCenter, engine::Color::white},
      {"lblError", "Error", 20, TextAnchor::MiddleLeft, engine::Color::white},
      {"txtError/txtErrorText", "", 20, TextAnchor::UpperLeft, engine::Color::black},
      {"btnSubmit/btnSubmitText", "Submit error", 20, TextAnchor::MiddleCenter, engine::Color::black},
      {"btnCancel/btnCancelText", "Cancel", 20, TextAnchor::MiddleCenter, engine::Color::black},
  };
  for (const Label& l : labels) {
    SCOPED_TRACE(l.path);
    engine::Text* t = text(l.path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, l.text);
    EXPECT_EQ(t->fontSize, l.size);
    EXPECT_EQ(t->alignment, l.alignment);
    EXPECT_EQ(t->color, l.color);
    EXPECT_FALSE(t->richText);
    ASSERT_NE(t->font, nullptr);
    EXPECT_EQ(t->font->name(), "Arial.ttf");
  }
  auto* field = rect("txtError")->gameObject()->getComponent<engine::InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->textComponent(), text("txtError/txtErrorText"));
  // Building the screen also fills these static references. showErrorReportingScreen works through
  // them later: it puts the phrase in phraseTitle, empties inputError and reuses errorReporting.
  EXPECT_EQ(CorvelLocalization::inputError.get(), field);
  EXPECT_EQ(CorvelLocalization::phraseTitle.get(), text("lblPhrase"));
  EXPECT_EQ(CorvelLocalization::errorReporting.get(), canvas);
  EXPECT_NE(rect("btnSubmit")->gameObject()->getComponent<engine::Button>(), nullptr);
}
