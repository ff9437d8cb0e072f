/*
 * Builds one screen that holds the UI components with their fields set, writes it as a scene file,
 * reads it back and writes it again. The two files have to be equal, and the objects that were
 * read are then inspected one by one. That second look matters for references between objects and
 * for named assets, which have to lead to the right targets inside the new tree and the asset
 * library.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/object/builder.h"
#include "engine/object/component_type.h"
#include "engine/scene/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// Adds a named child with a RectTransform and a T and returns the T, so a caller can set fields or
// go on through gameObject() to nest further. The RectTransform goes on first, so it is already
// there when T is added.
template <class T>
T* addTo(GameObject& parent, const std::string& name) {
  GameObject* object = GameObject::create(name, parent.transform());
  object->addComponent<RectTransform>();
  return object->addComponent<T>();
}

TEST(UISceneFields, EveryUIComponentRoundTripsThroughASceneFile) {
  // Scene files name components by these strings in their "type" entries. The name is added to the
  // message because the loop would otherwise not tell which one is unknown.
  for (const char* type : {"RectTransform", "Canvas", "CanvasScaler", "CanvasGroup", "GraphicRaycaster",
                           "EventSystem", "Image", "RawImage", "Text", "Button", "Toggle", "ToggleGroup",
                           "InputField", "ScrollRect", "EventTrigger", "HorizontalLayoutGroup",
                           "VerticalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter"}) {
    EXPECT_NE(engine::ComponentRegistry::find(type), nullptr) << type;
  }

  GameObject* tree = engine::buildTree("Screen", [](GameObject& root) {
    auto* rect = root.addComponent<RectTransform>();
    rect->setSizeDelta({10, 20});
    auto* scaler = root.addComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
    scaler->matchWidthOrHeight = 0.5f;
    auto* canvas = root.addComponent<engine::Canvas>();
    canvas->sortingOrder = 4;
    canvas->planeDistance = 5;
    auto* group = root.addComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    group->blocksRaycasts = false;
    root.addComponent<engine::GraphicRaycaster>();
    root.addComponent<engine::EventSystem>()->pixelDragThreshold = 7;

    auto* image = addTo<engine::Image>(root, "Image");
    // getOrCreate puts the asset into the library under its name. The object read back must point
    // to the same library entry, which the checks at the end look up with find.
    image->sprite = engine::AssetLibrary<engine::Sprite>::getOrCreate("icon");
    image->material = engine::AssetLibrary<engine::Material>::getOrCreate("glow");
    image->color = {1, 0.5f, 0.25f, 0.75f};
    image->setFillAmount(0.3f);
    image->raycastTarget = false;
    auto* raw = addTo<engine::RawImage>(root, "Raw");
    raw->texture = engine::AssetLibrary<engine::Texture>::getOrCreate("pattern");
    raw->uvRect = {0.25f, 0, 2, 1};
    auto* text = addTo<engine::Text>(root, "Label");
    text->text = "<color=#ff0000>Hi</color>";
    text->richText = true;
    text->font = engine::AssetLibrary<engine::Font>::getOrCreate("Title SDF");
    text->fontSize = 28;
    text->enableAutoSizing = true;
    text->fontSizeMin = 10;
    text->fontSizeMax = 40;
    text->outlineColor = {0, 0, 1, 1};
    text->outlineWidth = 0.2f;
    addTo<engine::Button>(root, "Button")->setInteractable(false);
    auto* toggles = addTo<engine::ToggleGroup>(root, "Toggles");
    toggles->allowSwitchOff = true;
    // The toggle is switched off before it joins a group that already allows switching off, and it
    // must still be off after reading.
    auto* toggle = addTo<engine::Toggle>(*toggles->gameObject(), "Toggle");
    toggle->setIsOnWithoutNotify(false);
    toggle->setGroup(toggles);
    auto* field = addTo<engine::InputField>(root, "Field");
    field->setTextWithoutNotify("name");
    // The shown text is a child of the field, so this is a reference to a component on another
    // object of the tree, not a plain value.
    field->setTextComponent(addTo<engine::Text>(*field->gameObject(), "Shown"));
    auto* list = addTo<engine::ScrollRect>(root, "List");
    // The list is built from the outside in: content is created below the viewport, and the
    // viewport below the list. Both references therefore point down the tree, to the paths
    // "List/Viewport" and "List/Viewport/Content".
    list->viewport = addTo<engine::Image>(*list->gameObject(), "Viewport")->rectTransform();
    auto* content = addTo<engine::VerticalLayoutGroup>(*list->viewport->gameObject(), "Content");
    content->spacing = 3;
    content->padding = {1, 2, 3, 4};
    content->childAlignment = engine::TextAnchor::LowerRight;
    auto* fitter = content->gameObject()->addComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    list->content = content->gameObject()->getComponent<RectTransform>();
    list->horizontal = false;
    list->movementType = engine::MovementType::Clamped;
    list->elasticity = 0.2f;
    list->inertia = false;
    list->decelerationRate = 0.5f;
    addTo<engine::EventTrigger>(root, "Trigger");
    addTo<engine::HorizontalLayoutGroup>(root, "Row")->spacing = 9;
    auto* grid = addTo<engine::GridLayoutGroup>(root, "Grid");
    grid->cellSize = {64, 32};
    grid->spacing = {2, 3};
    grid->startCorner = engine::GridLayoutGroup::Corner::LowerLeft;
    grid->startAxis = engine::GridLayoutGroup::Axis::Vertical;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 4;
  });

  // The tree is written from one root, and reading is followed by activation before the second
  // write, so changes made while the objects wake would show up as a difference too.
  nlohmann::json written = engine::writeObjectTree({tree});
  engine::ObjectTree read = engine::readObjectTree(written, nullptr);
  engine::activateObjectTree(read);
  nlohmann::json again = engine::writeObjectTree(read.roots);
  // Equality of the two files shows that reading loses nothing that was written. A field left out
  // of both would not be noticed, hence the checks on the objects below.
  EXPECT_EQ(again, written);

  GameObject* copy = read.roots.at(0);
  auto* list = copy->transform()->find("List")->gameObject()->getComponent<engine::ScrollRect>();
  ASSERT_NE(list, nullptr);
  // The original tree still exists, so the targets are looked up from the new root: a reference
  // that still led to the original list's content would fail here.
  EXPECT_EQ(list->content.get(), copy->transform()->find("List/Viewport/Content"));
  EXPECT_EQ(list->viewport.get(), copy->transform()->find("List/Viewport"));
  auto* toggle = copy->transform()->find("Toggles/Toggle")->gameObject()->getComponent<engine::Toggle>();
  // The group has to be the one in the new tree, found by path, and not the one the toggle was
  // given when it was built.
  EXPECT_EQ(toggle->group(), copy->transform()->find("Toggles")->gameObject()->getComponent<engine::ToggleGroup>());
  EXPECT_FALSE(toggle->isOn());
  auto* field = copy->transform()->find("Field")->gameObject()->getComponent<engine::InputField>();
  EXPECT_EQ(field->text(), "name");
  // The name is enough here to show that the reference leads to the child and not to the field's
  // own object.
  EXPECT_EQ(field->textComponent()->gameObject()->name(), "Shown");
  auto* image = copy->transform()->find("Image")->gameObject()->getComponent<engine::Image>();
  // Sprites and fonts are compared by identity with the library entry, so a second asset with the
  // same name would not pass.
  EXPECT_EQ(image->sprite, engine::AssetLibrary<engine::Sprite>::find("icon"));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
  auto* text = copy->transform()->find("Label")->gameObject()->getComponent<engine::Text>();
  EXPECT_EQ(text->font, engine::AssetLibrary<engine::Font>::find("Title SDF"));
}

}  // namespace
