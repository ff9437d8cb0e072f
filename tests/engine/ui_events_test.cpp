#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "tests/support/ui_builder.h"

using engine::EventTriggerType;
using engine::Host;
using engine::PointerEventData;
using engine::RectTransform;
using engine::ScriptedInput;
using engine::Vector2;
using testing_support::makeCanvas;
using testing_support::makeRect;
using testing_support::screenCenter;

namespace {

using Log = std::vector<std::string>;

// A button drawn by an image, logging its clicks.
engine::Button* makeButton(const std::string& name, engine::Transform* parent, const testing_support::Placement& at,
                           Log& log) {
  RectTransform* rect = makeRect(name, parent, at);
  rect->gameObject()->addComponent<engine::Image>();
  auto* button = rect->gameObject()->addComponent<engine::Button>();
  button->onClick.addListener([&log, name] { log.push_back(name + " click"); });
  return button;
}

void logTrigger(engine::EventTrigger& trigger, EventTriggerType type, const std::string& what, Log& log) {
  trigger.add(type, [&log, what](PointerEventData&) { log.push_back(what); });
}

class UIEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Device::setScreenSize(1920, 1080);
    canvas = makeCanvas("Canvas", Vector2(960, 540));
    root = canvas->rectTransform();
    back = makeButton("Back", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, log);
  }

  void tap(int finger, Vector2 at) {
    ScriptedInput::press(finger, at);
    Host::step();
    ScriptedInput::release(finger);
    Host::step();
  }

  engine::EventSystem* events() const { return engine::EventSystem::current(); }

  engine::Canvas* canvas = nullptr;
  RectTransform* root = nullptr;
  engine::Button* back = nullptr;
  Log log;
};

TEST_F(UIEventsTest, APressReachesOnlyTheTopmostElementAndItsReleaseClicks) {
  engine::Button* front = makeButton("Front", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}}, log);
  auto* trigger = front->gameObject()->addComponent<engine::EventTrigger>();
  logTrigger(*trigger, EventTriggerType::PointerDown, "Front down", log);
  logTrigger(*trigger, EventTriggerType::PointerUp, "Front up", log);
  Vector2 middle = screenCenter(*front->gameObject()->getComponent<RectTransform>());

  ScriptedInput::press(0, middle);
  Host::step();
  EXPECT_EQ(log, Log({"Front down"}));
  EXPECT_TRUE(engine::Input::isPointerOverUI(0));
  EXPECT_FALSE(engine::Input::isPointerOverUI(1));
  EXPECT_EQ(events()->currentSelectedGameObject(), front->gameObject());
  Host::step();
  ScriptedInput::release(0);
  Host::step();
  EXPECT_EQ(log, Log({"Front down", "Front up", "Front click"}));
  EXPECT_FALSE(engine::Input::isPointerOverUI(0));  // a lifted finger is no longer tracked

  // Beside the front button the background takes the press, and the selection moves to it.
  log.clear();
  tap(1, Vector2(100, 100));
  EXPECT_EQ(log, Log({"Back click"}));
  EXPECT_EQ(events()->currentSelectedGameObject(), back->gameObject());

  // Released over another element: no click. The trigger takes the drag itself.
  log.clear();
  ScriptedInput::press(0, middle);
  Host::step();
  ScriptedInput::move(0, Vector2(100, 100));
  Host::step();
  ScriptedInput::release(0);
  Host::step();
  EXPECT_EQ(log, Log({"Front down", "Front up"}));
}

TEST_F(UIEventsTest, ControlsThatCannotBeHitOrUsedLetTheirPressesGo) {
  RectTransform* panel = makeRect("Panel", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* group = panel->gameObject()->addComponent<engine::CanvasGroup>();
  engine::Button* front = makeButton("Front", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}}, log);
  Vector2 middle(960, 540);

  group->blocksRaycasts = false;  // pointers pass through to what lies below
  tap(0, middle);
  EXPECT_EQ(log, Log({"Back click"}));

  log.clear();
  group->blocksRaycasts = true;
  group->interactable = false;  // hit, but it does not take input
  tap(0, middle);
  EXPECT_EQ(log, Log({}));
  EXPECT_EQ(events()->currentSelectedGameObject(), nullptr);

  group->interactable = true;
  front->setInteractable(false);
  tap(0, middle);
  EXPECT_EQ(log, Log({}));

  // A graphic that is not a raycast target is not hit either.
  front->setInteractable(true);
  front->gameObject()->getComponent<engine::Image>()->raycastTarget = false;
  tap(0, middle);
  EXPECT_EQ(log, Log({"Back click"}));
}

TEST_F(UIEventsTest, ClickListenersComeAndGoAtRunTime) {
  int first = 0;
  int second = 0;
  int id = back->onClick.addListener([&] { ++first; });
  back->onClick.addListener([&] { ++second; });
  tap(0, Vector2(10, 10));
  back->onClick.removeListener(id);
  tap(0, Vector2(10, 10));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(log.size(), 2u);
  back->onClick.removeAllListeners();
  tap(0, Vector2(10, 10));
  EXPECT_EQ(back->onClick.listenerCount(), 0);
  EXPECT_EQ(second, 2);
}

// A vertical list of 1000 units in a viewport of 400 (two pixels per unit), whose items are
// buttons; the first is wired to pass its drags on to the list.
class ScrollListTest : public UIEventsTest {
 protected:
  void SetUp() override {
    UIEventsTest::SetUp();
    RectTransform* listRect = makeRect("List", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 400}, {0, 0}});
    list = listRect->gameObject()->addComponent<engine::ScrollRect>();
    RectTransform* viewport = makeRect("Viewport", listRect, {{0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}});
    viewport->gameObject()->addComponent<engine::Image>();
    content = makeRect("Content", viewport, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0}});
    list->content = content;
    list->viewport = viewport;
    list->horizontal = false;
    wired = makeButton("Wired", content, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -10}}, log);
    auto* trigger = wired->gameObject()->addComponent<engine::EventTrigger>();
    logTrigger(*trigger, EventTriggerType::PointerDown, "down", log);
    logTrigger(*trigger, EventTriggerType::PointerUp, "up", log);
    trigger->add(EventTriggerType::InitializePotentialDrag, [this](PointerEventData& data) {
      log.push_back("potential drag");
      list->onInitializePotentialDrag(data);
    });
    trigger->add(EventTriggerType::BeginDrag, [this](PointerEventData& data) {
      log.push_back("begin drag");
      list->onBeginDrag(data);
    });
    trigger->add(EventTriggerType::Drag, [this](PointerEventData& data) {
      log.push_back("drag");
      list->onDrag(data);
    });
    trigger->add(EventTriggerType::EndDrag, [this](PointerEventData& data) {
      log.push_back("end drag");
      list->onEndDrag(data);
    });
    plain = makeButton("Plain", content, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -150}}, log);
    Host::step();
  }

  float contentY() const { return content->anchoredPosition().y; }

  engine::ScrollRect* list = nullptr;
  RectTransform* content = nullptr;
  engine::Button* wired = nullptr;
  engine::Button* plain = nullptr;
};

TEST_F(ScrollListTest, ADraggedButtonScrollsTheListAndItsReleaseClicksBeforeTheDragEnds) {
  Vector2 start = screenCenter(*wired->gameObject()->getComponent<RectTransform>());
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.0f);
  ScriptedInput::press(0, start);
  Host::step();
  EXPECT_EQ(log, Log({"down", "potential drag"}));
  // Within the drag threshold nothing drags yet.
  ScriptedInput::move(0, start + Vector2(0, 8));
  Host::step();
  EXPECT_EQ(log.size(), 2u);
  ScriptedInput::move(0, start + Vector2(0, 48));
  Host::step();
  ScriptedInput::move(0, start + Vector2(0, 88));
  Host::step();
  // The content follows the finger from where the drag began, 40 pixels or 20 units ago.
  EXPECT_FLOAT_EQ(contentY(), 20.0f);
  ScriptedInput::release(0);
  Host::step();
  EXPECT_EQ(log, Log({"down", "potential drag", "begin drag", "drag", "drag", "up", "Wired click", "end drag"}));

  // Let go, the list coasts on, slower every frame, until stopped.
  float before = contentY();
  float speed = list->velocity().y;
  EXPECT_GT(speed, 0.0f);
  Host::step();
  EXPECT_GT(contentY(), before);
  EXPECT_LT(list->velocity().y, speed);
  EXPECT_FLOAT_EQ(list->velocity().x, 0.0f);
  list->stopMovement();
  before = contentY();
  Host::step(5);
  EXPECT_FLOAT_EQ(contentY(), before);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f - before / 600.0f, 1e-5f);
}

TEST_F(ScrollListTest, AnItemWithoutForwardingLosesItsPressToTheListsDrag) {
  Vector2 start = screenCenter(*plain->gameObject()->getComponent<RectTransform>());
  ScriptedInput::press(0, start);
  Host::step();
  EXPECT_EQ(events()->currentSelectedGameObject(), plain->gameObject());
  ScriptedInput::move(0, start + Vector2(0, 20));
  Host::step();
  ScriptedInput::move(0, start + Vector2(0, 120));
  Host::step();
  EXPECT_FLOAT_EQ(contentY(), 50.0f);
  ScriptedInput::release(0);
  Host::step();
  EXPECT_EQ(log, Log({}));
}

TEST_F(ScrollListTest, PastItsEndTheListStretchesAndSpringsBack) {
  Vector2 start = screenCenter(*plain->gameObject()->getComponent<RectTransform>());
  ScriptedInput::press(0, start);
  Host::step();
  ScriptedInput::move(0, start - Vector2(0, 20));
  Host::step();
  ScriptedInput::move(0, start - Vector2(0, 220));  // pulls the top of the list down
  Host::step();
  float stretched = contentY();
  EXPECT_LT(stretched, 0.0f);
  EXPECT_GT(stretched, -100.0f);  // less than the finger's 100 units
  ScriptedInput::release(0);
  Host::step();
  Host::stepSeconds(1.0f);
  EXPECT_NEAR(contentY(), 0.0f, 0.5f);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-3f);

  list->setVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(contentY(), 600.0f);
  list->setNormalizedPosition(Vector2(0.5f, 0.25f));
  EXPECT_FLOAT_EQ(contentY(), 450.0f);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.25f);
  std::vector<Vector2> reported;
  list->onValueChanged.addListener([&](Vector2 position) { reported.push_back(position); });
  Host::step();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_FLOAT_EQ(reported[0].y, 0.25f);
}

TEST_F(UIEventsTest, ToggleGroupsKeepOneToggleOn) {
  engine::GameObject* holder = makeRect("Toggles", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})->gameObject();
  auto* group = holder->addComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    RectTransform* rect = makeRect("Toggle" + std::to_string(i), holder->transform(),
                                   {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {100.0f * static_cast<float>(i), 0}});
    rect->gameObject()->addComponent<engine::Image>();
    auto* toggle = rect->gameObject()->addComponent<engine::Toggle>();
    toggle->setIsOnWithoutNotify(i == 0);
    toggle->setGroup(group);
    toggle->onValueChanged.addListener(
        [this, i](bool on) { log.push_back("Toggle" + std::to_string(i) + (on ? " on" : " off")); });
    toggles.push_back(toggle);
  }
  Host::step();
  auto middleOf = [&](int i) { return screenCenter(*toggles[static_cast<std::size_t>(i)]->gameObject()->getComponent<RectTransform>()); };

  tap(0, middleOf(1));
  EXPECT_EQ(log, Log({"Toggle0 off", "Toggle1 on"}));
  EXPECT_EQ(group->activeToggles(), std::vector<engine::Toggle*>({toggles[1]}));
  // The only toggle on stays on, and says so.
  log.clear();
  tap(0, middleOf(1));
  EXPECT_EQ(log, Log({"Toggle1 on"}));
  EXPECT_TRUE(toggles[1]->isOn());

  log.clear();
  group->allowSwitchOff = true;
  tap(0, middleOf(1));
  EXPECT_EQ(log, Log({"Toggle1 off"}));
  EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(UIEventsTest, AnInputFieldTakesTypedTextUntilItsEditEnds) {
  RectTransform* rect = makeRect("Name", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 60}, {0, 0}});
  rect->gameObject()->addComponent<engine::Image>();
  auto* field = rect->gameObject()->addComponent<engine::InputField>();
  RectTransform* shownRect = makeRect("Text", rect, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* shown = shownRect->gameObject()->addComponent<engine::Text>();
  shown->raycastTarget = false;
  field->setTextComponent(shown);
  std::vector<std::string> ended;
  field->onEndEdit.addListener([&](const std::string& text) { ended.push_back(text); });

  tap(0, Vector2(960, 540));
  EXPECT_TRUE(field->isFocused());
  ScriptedInput::typeText("Zar\u00e9\bo");
  Host::step();
  EXPECT_EQ(field->text(), "Zaro");
  EXPECT_EQ(shown->text, "Zaro");
  ScriptedInput::typeText("v\nignored");
  Host::step();
  EXPECT_EQ(field->text(), "Zarov");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>({"Zarov"}));

  // Pressing elsewhere deselects the field, which ends its edit too.
  tap(0, Vector2(960, 540));
  ScriptedInput::typeText("!");
  Host::step();
  tap(0, Vector2(10, 10));
  EXPECT_EQ(ended, std::vector<std::string>({"Zarov", "Zarov!"}));
  EXPECT_EQ(events()->currentSelectedGameObject(), back->gameObject());
}

TEST_F(UIEventsTest, TheMouseIsAPointerOfItsOwnWithoutFingers) {
  ScriptedInput::moveMouse(Vector2(30, 30));
  ScriptedInput::pressMouse(0);
  Host::step();
  EXPECT_TRUE(engine::Input::isPointerOverUI(-1));
  ScriptedInput::releaseMouse(0);
  Host::step();
  EXPECT_EQ(log, Log({"Back click"}));
  back->gameObject()->setActive(false);
  Host::step();
  EXPECT_FALSE(engine::Input::isPointerOverUI(-1));
}

}  // namespace
