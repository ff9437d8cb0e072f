#pragma once
// Pointer event entries added to an object at run time: each entry calls its listeners when
// the object receives its kind of event. An object with an event trigger handles all these
// events itself, so they do not reach the objects above it.
#include <vector>

#include "engine/object/component_type.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, InitializePotentialDrag, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public InitializePotentialDragHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    UIEvent<PointerEventData&> callback;
  };

  // In order; an event runs the entries of its kind that were there when it arrived.
  std::vector<Entry> triggers;

  // Appends an entry of that kind with one listener.
  void add(EventTriggerType type, UIEvent<PointerEventData&>::Listener listener);

  void onPointerDown(PointerEventData& eventData) override { run(EventTriggerType::PointerDown, eventData); }
  void onPointerUp(PointerEventData& eventData) override { run(EventTriggerType::PointerUp, eventData); }
  void onPointerClick(PointerEventData& eventData) override { run(EventTriggerType::PointerClick, eventData); }
  void onInitializePotentialDrag(PointerEventData& eventData) override {
    run(EventTriggerType::InitializePotentialDrag, eventData);
  }
  void onBeginDrag(PointerEventData& eventData) override { run(EventTriggerType::BeginDrag, eventData); }
  void onDrag(PointerEventData& eventData) override { run(EventTriggerType::Drag, eventData); }
  void onEndDrag(PointerEventData& eventData) override { run(EventTriggerType::EndDrag, eventData); }

 private:
  void run(EventTriggerType type, PointerEventData& eventData);
};
ENGINE_DECLARE_COMPONENT(EventTrigger)

}  // namespace engine
