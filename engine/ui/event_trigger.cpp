#include "engine/ui/event_trigger.h"

#include <utility>

namespace engine {

ENGINE_DEFINE_COMPONENT(EventTrigger)

void EventTrigger::add(EventTriggerType type, UIEvent<PointerEventData&>::Listener listener) {
  Entry entry;
  entry.eventID = type;
  entry.callback.addListener(std::move(listener));
  triggers.push_back(std::move(entry));
}

void EventTrigger::run(EventTriggerType type, PointerEventData& eventData) {
  std::size_t count = triggers.size();
  for (std::size_t i = 0; i < count && i < triggers.size(); ++i) {
    if (triggers[i].eventID != type) continue;
    UIEvent<PointerEventData&> callback = triggers[i].callback;  // entries may be added meanwhile
    callback.invoke(eventData);
  }
}

}  // namespace engine
