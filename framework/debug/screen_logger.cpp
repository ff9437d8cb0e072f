/*
 * Collects messages in two parallel texts, a running one and one with a count per distinct
 * message, and draws whichever is selected. log creates the logger on demand through init and
 * updates both texts; onGUI reads them together with the scroll and width state that its own
 * buttons change. The static functions reach the one logger through `instance`, which init sets
 * and destroy clears, so a later log starts afresh.
 */
#include "framework/debug/screen_logger.h"

#include <algorithm>

#include "engine/debug_gui/debug_gui.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"

ENGINE_DEFINE_COMPONENT(ScreenLogger)

namespace {

constexpr std::size_t BUILDER_CAPACITY = 1024;
constexpr float LINE_HEIGHT = 25.0f;

float screenWidthTimes(float share) {
  return static_cast<float>(engine::Device::screenWidth()) * share;
}

void appendCollapsed(std::string& text, const CollapsedMessage& entry) {
  text += ' ';
  text += std::to_string(entry.count);
  text += ' ';
  text += entry.msg;
  text += '\n';
}

}  // namespace

void ScreenLogger::init() {
  // Repeated calls keep the existing logger and the messages it has gathered, which lets log call
  // this every time.
  if (instance) return;
  engine::GameObject* object = engine::GameObject::create("ScreenLogger");
  engine::SceneManager::dontDestroyOnLoad(object);
  ScreenLogger* logger = object->addComponent<ScreenLogger>();
  logger->messagesSB.reserve(BUILDER_CAPACITY);
  logger->collapsedMessagesSB.reserve(BUILDER_CAPACITY);
  logger->width = screenWidthTimes(0.33f);
  instance = logger;
}

void ScreenLogger::log(const std::string& message) {
  // Checked before init, so no object is created while logging is off.
  if (!enabled) return;
  init();
  engine::log(message);
  ScreenLogger& logger = *instance;
  logger.messagesSB += ' ';
  logger.messagesSB += message;
  logger.messagesSB += '\n';
  // A repeat changes a count somewhere inside the text, so the text is rebuilt; a new message only
  // needs appending. Logging "a", "b", "a" ends with the lines " 2 a" and " 1 b".
  for (CollapsedMessage& entry : logger.collapsedMessages) {
    if (entry.msg == message) {
      ++entry.count;
      logger.rebuildCollapsed();
      return;
    }
  }
  logger.collapsedMessages.push_back({message, 1});
  appendCollapsed(logger.collapsedMessagesSB, logger.collapsedMessages.back());
}

void ScreenLogger::destroy() {
  if (!instance) return;
  engine::destroyImmediate(instance->gameObject());
  instance = nullptr;
}

void ScreenLogger::rebuildCollapsed() {
  collapsedMessagesSB.clear();
  for (const CollapsedMessage& entry : collapsedMessages) appendCollapsed(collapsedMessagesSB, entry);
}

void ScreenLogger::onGUI() {
  using engine::DebugGui;
  using engine::Rect;
  if (!enabled) return;
  DebugGui::setDepth(guiDepth);

  if (show) {
    // The panel starts at 55, below the row of buttons, which is 50 high.
    const Rect panel(0.0f, 55.0f, width, static_cast<float>(engine::Device::screenHeight()) - 50.0f);
    DebugGui::box(panel);
    // One row per shown line: distinct messages, or the lines of the full text.
    const std::size_t rows = collapse ? collapsedMessages.size()
                                      : static_cast<std::size_t>(std::count(
                                            messagesSB.begin(), messagesSB.end(), '\n'));
    // The content is as tall as its rows, for example 3 rows give 75 pixels, and what exceeds the
    // panel is reached by scrolling.
    const Rect content(0.0f, 0.0f, width, LINE_HEIGHT * static_cast<float>(rows));
    scrollPosition = DebugGui::beginScrollView(panel, scrollPosition, content, false, false, nullptr,
                                               &DebugGui::skin().verticalScrollbar);
    DebugGui::label(content, collapse ? collapsedMessagesSB : messagesSB);
    DebugGui::endScrollView();
  }

  if (DebugGui::button(Rect(0.0f, 0.0f, 20.0f, 50.0f), show ? "<" : ">")) show = !show;
  // Each button reads `show` afresh: the flip above already applies to them.
  if (show && DebugGui::button(Rect(25.0f, 0.0f, 100.0f, 50.0f), "Clear")) {
    // The collapsed text stays until it is next rebuilt.
    messagesSB.clear();
    collapsedMessages.clear();
  }
  if (show && DebugGui::button(Rect(130.0f, 0.0f, 100.0f, 50.0f), "Collapse")) {
    collapse = !collapse;
    // The two texts differ in length, so the old scroll offset would not fit the other one.
    scrollPosition = engine::Vector2();
  }
  if (show && DebugGui::button(Rect(235.0f, 0.0f, 50.0f, 50.0f), "|")) width = screenWidthTimes(0.33f);
  if (show && DebugGui::button(Rect(285.0f, 0.0f, 50.0f, 50.0f), "||")) width = screenWidthTimes(0.66f);
  if (show && DebugGui::button(Rect(335.0f, 0.0f, 50.0f, 50.0f), "|||")) width = screenWidthTimes(1.0f);
}
