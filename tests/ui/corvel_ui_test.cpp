// The UI event queue with real buttons and toggles under scripted touches: the drag rule in
// scroll lists, the dispatch order, `disabled`, double wiring, selection clearing, and the
// lookups by path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui_builder.h"
#include "ui/corvel_ui.h"
#include "ui/ui_binding_error.h"

using engine::Host;
using engine::ScriptedInput;
using engine::Vector2;
using testing_support::makeCanvas;
using testing_support::makeRect;
using testing_support::screenCenter;

namespace {

using Log = std::vector<std::string>;

// Anchors and pivot are centred, so `at` is the offset from the middle of the parent. The button
// is not wired to CorvelUI here; a test that wants real touches delivered calls addButtonListeners
// itself.
engine::Button* makeButton(const std::string& name, engine::Transform* parent, Vector2 size = {300, 120},
                           Vector2 at = {0, 0}) {
  engine::RectTransform* rect = makeRect(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, at});
  rect->gameObject()->addComponent<engine::Image>();
  return rect->gameObject()->addComponent<engine::Button>();
}

// All delegates write to one log, so a test can compare the order across kinds of event as well as
// the events themselves.
class CorvelUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Device::setScreenSize(1920, 1080);
    canvas = makeCanvas("Screen", Vector2(1920, 1080));
    // This has to precede the delegates, since init drops the ones already registered.
    CorvelUI::init();
    CorvelUI::addButtonClickDelegate([this](engine::Button* b) { log.push_back(b->gameObject()->name() + " click"); });
    CorvelUI::addButtonDownDelegate([this](engine::Button* b) { log.push_back(b->gameObject()->name() + " down"); });
    CorvelUI::addToggleChangeDelegate([this](engine::Toggle* t, bool on) {
      log.push_back(t->gameObject()->name() + (on ? " changed on" : " changed off"));
    });
    CorvelUI::addToggleOnDelegates([this](engine::Toggle* t) { log.push_back(t->gameObject()->name() + " on"); });
  }
  // The flag survives init, so without this reset a test that sets it would silence the events of
  // the next one.
  void TearDown() override { CorvelUI::disabled = false; }

  // A vertical list filling the screen, with one button in its content.
  engine::Button* buttonInList() {
    engine::RectTransform* view = makeRect("List", canvas->rectTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    view->gameObject()->addComponent<engine::Image>();
    engine::RectTransform* content = makeRect("Content", view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 3000}, {0, 0}});
    auto* scroll = view->gameObject()->addComponent<engine::ScrollRect>();
    scroll->content = content;
    // With sideways scrolling off, a horizontal drag leaves the button where it is, and the
    // release still lands on it.
    scroll->horizontal = false;
    engine::Button* button = makeButton("Item", content, {600, 200}, {0, -500});
    CorvelUI::addButtonListeners(button);
    return button;
  }

  // Press on the button, drag horizontally by `fraction` of the screen width, release.
  void drag(engine::Button* button, float fraction) {
    // Press, move and release each get a step of their own, so the input is seen as three separate
    // frames.
    Vector2 start = screenCenter(*button->gameObject()->getComponent<engine::RectTransform>());
    ScriptedInput::press(0, start);
    Host::step();
    ScriptedInput::move(0, start + Vector2(fraction * 1920.0f, 0));
    Host::step();
    ScriptedInput::release(0);
    Host::step();
  }

  // The touch only queues events. Nothing reaches the delegates until CorvelUI::update runs, which
  // lets tests look at the state in between.
  void tap(engine::Component* control) {
    Vector2 at = screenCenter(*control->gameObject()->getComponent<engine::RectTransform>());
    ScriptedInput::press(0, at);
    Host::step();
    ScriptedInput::release(0);
    Host::step();
  }

  engine::Canvas* canvas = nullptr;
  Log log;
};

// The limit applies to the squared drag as a fraction of the screen width. On 1920 pixels, 0.03 is
// 57.6 pixels and clicks, while 0.032 is 61.4 and does not. Both stay inside the button's half
// width of 300, so it is the drag rule that drops the click, not a release outside.
TEST_F(CorvelUITest, AClickInAScrollListCountsOnlyWhenTheDragStayedShort) {
  engine::Button* item = buttonInList();
  struct Case {
    float fraction;
    bool clicks;
  };
  // 0.03 squared is 0.0009, under the limit of 0.001; 0.032 squared is 0.001024.
  for (Case c : {Case{0.03f, true}, Case{0.032f, false}, Case{0.0f, true}}) {
    log.clear();
    drag(item, c.fraction);
    CorvelUI::update();
    // The down is reported however long the drag gets; only the click is filtered.
    Log expected{"Item down"};
    if (c.clicks) expected.push_back("Item click");
    EXPECT_EQ(log, expected) << "dragged " << c.fraction;
    EXPECT_FALSE(CorvelUI::state->pointerEventData) << "the end of the drag clears it";
  }

  // A button outside any list clicks however far the finger went (and came back).
  engine::Button* loose = makeButton("Loose", canvas->rectTransform(), {400, 300}, {700, 300});
  CorvelUI::addButtonListeners(loose);
  Vector2 at = screenCenter(*loose->gameObject()->getComponent<engine::RectTransform>());
  log.clear();
  ScriptedInput::press(0, at);
  Host::step();
  // 150 pixels are 0.078 of the width, squared 0.0061, well over the list limit, yet still within
  // this button's half width of 200.
  ScriptedInput::move(0, at + Vector2(150, 0));
  Host::step();
  ScriptedInput::move(0, at);
  Host::step();
  ScriptedInput::release(0);
  Host::step();
  CorvelUI::update();
  EXPECT_EQ(log, Log({"Loose down", "Loose click"}));
}

TEST_F(CorvelUITest, TogglesThenDownsThenClicksWhateverTheQueueingOrder) {
  engine::Button* ok = makeButton("Ok", canvas->rectTransform());
  engine::RectTransform* rect = makeRect("Sound", canvas->rectTransform(), {});
  auto* sound = rect->gameObject()->addComponent<engine::Toggle>();
  CorvelUI::addToggleListeners(sound);

  // The events are queued directly, in the reverse of the expected order, so the button needs no
  // listeners.
  CorvelUI::buttonClick(ok);
  CorvelUI::buttonDown(ok);
  // The toggle starts on, so switching it off is a real change. Both changes are kept with their
  // own values, and only the one to on also reaches the toggle-on delegate.
  sound->setIsOn(false);
  sound->setIsOn(true);
  CorvelUI::update();
  EXPECT_EQ(log, Log({"Sound changed off", "Sound changed on", "Sound on", "Ok down", "Ok click"}));

  log.clear();
  CorvelUI::update();
  EXPECT_TRUE(log.empty()) << "each queue is drained";
}

// The flag is checked when an event is queued, not when it is dispatched. The tap made while it is
// set leaves neither a down nor a click, but the earlier click still goes out.
TEST_F(CorvelUITest, DisabledDropsNewEventsOnly) {
  engine::Button* ok = makeButton("Ok", canvas->rectTransform());
  CorvelUI::addButtonListeners(ok);
  CorvelUI::buttonClick(ok);
  CorvelUI::disabled = true;
  tap(ok);
  CorvelUI::update();
  EXPECT_EQ(log, Log({"Ok click"})) << "queued before, dispatched after";

  log.clear();
  CorvelUI::disabled = false;
  CorvelUI::init();  // leaves `disabled` alone, drops the delegates
  CorvelUI::disabled = true;
  CorvelUI::init();
  EXPECT_TRUE(CorvelUI::disabled);
}

// A second wiring adds another down but no second click, so a screen that wires a button again
// gets two down events for one press.
TEST_F(CorvelUITest, WiringTwiceGivesOneClickAndTwoDowns) {
  engine::Button* ok = makeButton("Ok", canvas->rectTransform());
  CorvelUI::addButtonListeners(ok);
  CorvelUI::addButtonListeners(ok);
  tap(ok);
  CorvelUI::update();
  EXPECT_EQ(log, Log({"Ok down", "Ok down", "Ok click"}));
}

TEST_F(CorvelUITest, ASelectionIsClearedOnlyWhenTheClickedButtonHoldsIt) {
  engine::Button* ok = makeButton("Ok", canvas->rectTransform(), {300, 120}, {-400, 0});
  engine::Button* other = makeButton("Other", canvas->rectTransform(), {300, 120}, {400, 0});
  CorvelUI::addButtonListeners(ok);
  engine::EventSystem* events = engine::EventSystem::current();

  tap(ok);  // the press selects it
  ASSERT_EQ(events->currentSelectedGameObject(), ok->gameObject());
  CorvelUI::update();
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

  other->select();
  // The click is queued without a touch because a tap would move the selection to this button and
  // defeat the check.
  CorvelUI::buttonClick(ok);
  CorvelUI::update();
  EXPECT_EQ(events->currentSelectedGameObject(), other->gameObject());
}

// The pass reads the queue and the delegate list as they grow. For Ok, the fixture logs the click,
// the delegate below queues Next and adds the late one, and the late one then runs for Ok too.
// Next follows in the same update and meets all three delegates.
TEST_F(CorvelUITest, EventsAndDelegatesAddedDuringAPassAreHandledInIt) {
  engine::Button* ok = makeButton("Ok", canvas->rectTransform());
  engine::Button* next = makeButton("Next", canvas->rectTransform());
  bool added = false;
  CorvelUI::addButtonClickDelegate([&](engine::Button* b) {
    if (b == ok) CorvelUI::buttonClick(next);
    // Without this guard the click on Next would register a second late delegate, and "Next late"
    // would be logged twice.
    if (!added) {
      added = true;
      CorvelUI::addButtonClickDelegate([&](engine::Button* c) { log.push_back(c->gameObject()->name() + " late"); });
    }
  });
  CorvelUI::buttonClick(ok);
  CorvelUI::update();
  EXPECT_EQ(log, Log({"Ok click", "Ok late", "Next click", "Next late"}));
}

TEST_F(CorvelUITest, InitDropsThePreviousScenesDelegatesAndEvents) {
  engine::Button* ok = makeButton("Ok", canvas->rectTransform());
  CorvelUI::buttonClick(ok);
  CorvelUI::init();
  // This click is queued after init, but the fixture's delegates are gone, so it has nobody to
  // report to.
  CorvelUI::buttonClick(ok);
  CorvelUI::update();
  EXPECT_TRUE(log.empty());

  // A delegate that starts a new scene's queue mid-pass ends the old pass safely.
  CorvelUI::addButtonClickDelegate([&](engine::Button*) {
    // The running delegate is itself dropped here and still uses its captures on the next line, so
    // the pass has to keep the old delegates alive until it returns.
    CorvelUI::init();
    log.push_back("replaced");
  });
  CorvelUI::buttonClick(ok);
  // A pass that carried on after the replacement would log a second "replaced" for this click.
  CorvelUI::buttonClick(ok);
  CorvelUI::update();
  EXPECT_EQ(log, Log({"replaced"}));
}

TEST_F(CorvelUITest, ADestroyedControlsQueuedEventIsDropped) {
  engine::Button* ok = makeButton("Ok", canvas->rectTransform());
  CorvelUI::buttonClick(ok);
  // Destruction is immediate, so the queued reference is already empty when update reaches it.
  // `ok` dangles from here on.
  engine::destroyImmediate(ok->gameObject());
  CorvelUI::update();
  EXPECT_TRUE(log.empty());
}

// Lookups by path over the loaded scenes.
class CorvelUIFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setDataRoot(QUORVIA_FIXTURES "/ui");
    // Objects made by the tests need a loaded scene to be roots of, because the lookup by path
    // starts from the roots of loaded scenes.
    ASSERT_TRUE(engine::SceneManager::loadScene("Empty"));
  }
  void TearDown() override { engine::setDataRoot({}); }

  engine::GameObject* make(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::create(name, parent ? parent->transform() : nullptr);
  }
};

// A part with no match leaves the search where it stands. "Menu/Missing/Button" stays at Menu and
// then finds Button, while "Menu/Missing/Nothing" ends at Menu itself. A non-null result therefore
// does not prove that the whole path matched.
TEST_F(CorvelUIFindTest, AMissingPartIsSkippedWithAWarning) {
  engine::GameObject* root = make("Menu");
  engine::GameObject* panel = make("Panel", root);
  engine::GameObject* button = make("Button", root);
  make("Inner", panel);
  testing_support::LogCapture capture;

  struct Case {
    std::string path;
    engine::GameObject* found;
  };
  for (const Case& c : {Case{"Menu/Missing/Button", button}, Case{"Menu/Missing/Nothing", root},
                        Case{"Menu/Panel", panel}, Case{"Menu", root}}) {
    EXPECT_EQ(CorvelUI::findUIElement(c.path), c.found) << c.path;
  }
  EXPECT_TRUE(capture.contains("Menu/Missing/Button: no child 'Missing'", engine::LogLevel::Warning));
  EXPECT_TRUE(capture.contains("Menu/Missing/Nothing: no child 'Nothing'", engine::LogLevel::Warning));
}

// The same scene is loaded twice, giving two roots with one name at scene indices 1 and 2. The
// first wins even though it is inactive and the second is not.
TEST_F(CorvelUIFindTest, RootsComeFromTheLoadedScenesInOrder) {
  ASSERT_TRUE(engine::SceneManager::loadScene("Twin", engine::LoadSceneMode::Additive));
  ASSERT_TRUE(engine::SceneManager::loadScene("Twin", engine::LoadSceneMode::Additive));
  engine::GameObject* first = engine::SceneManager::sceneAt(1)->rootObjects().front();
  ASSERT_NE(first, engine::SceneManager::sceneAt(2)->rootObjects().front());
  first->setActive(false);  // inactive roots are found
  EXPECT_EQ(CorvelUI::findRootObject("Shared"), first);

  engine::GameObject* kept = make("Kept");
  // This moves the object out of the loaded scenes, so the lookup no longer sees it. A missing
  // root gives null here, while findUIElement throws for it.
  engine::SceneManager::dontDestroyOnLoad(kept);
  EXPECT_EQ(CorvelUI::findRootObject("Kept"), nullptr);
  EXPECT_EQ(CorvelUI::findRootObject("Nobody"), nullptr);
}

TEST_F(CorvelUIFindTest, MissingRootsAndComponentsThrowNamingThePath) {
  engine::GameObject* root = make("Menu");
  make("Plain", root);
  // Returns the text of a binding error, or "no error" when nothing is thrown. An exception of
  // another type passes through and fails the test.
  auto message = [](auto&& call) {
    try {
      call();
    } catch (const ui::UIBindingError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { CorvelUI::findUIElement("Gone/Panel"); }), "Gone/Panel: no root 'Gone' in the loaded scenes");
  EXPECT_EQ(message([] { CorvelUI::findButton("Menu/Plain"); }), "Menu/Plain: has no Button");
  EXPECT_EQ(message([] { CorvelUI::findToggle("Menu/Plain"); }), "Menu/Plain: has no Toggle");
}

}  // namespace
