// Animations from a file onto scene objects by name, configured by the names' tags.
#include "framework/animation/animation_processor.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/log.h"
#include "room/tags.h"

namespace {

// A decimal integer, the whole text ("+" or "-" allowed in front).
std::optional<int> parseInt(std::string_view text) {
  // from_chars accepts a leading minus but not a plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing `end` with the end of the text rejects trailing characters such as in "12px"; a
  // number too large for int is reported through `error`.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A tag without properties and one whose first property is not a number both give nullopt; a
// caller that must tell them apart checks the properties itself.
std::optional<int> firstValue(const Tag& tag) {
  if (tag.properties.empty()) return std::nullopt;
  return parseInt(tag.properties.front());
}

std::string lower(std::string text) {
  // Changes ASCII letters only, whatever the locale; other bytes, including those of UTF-8
  // sequences, stay as they are.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Tags are applied one after another to the same component, so when two set the same field the
// later one wins.
void applyTag(AnimatedTransform& anim, const Tag& tag, const std::string& name) {
  const auto [direction, dragType] = Tags::dragRotTypeFromTag(tag);
  if (dragType != DragType::None) {
    anim.dragType = dragType;
    anim.dragRotDirection = direction;
    if (dragType == DragType::RotateCircular) {
      if (tag.properties.empty()) {
        // A circular tag without a number means one full turn of the finger for the whole
        // animation.
        anim.dragRotDegrees = 360;
      } else if (const std::optional<int> degrees = firstValue(tag)) {
        anim.dragRotDegrees = *degrees;
      } else {
        // The degrees keep their earlier value, 0 on a new component, and rotateDrag ignores
        // circling while they are 0.
        engine::logError("Invalid degrees param for 'rot' tag in '" + name + "'");
      }
    }
  } else if (Tags::tagHasName(tag, Tags::TAG_CLICK)) {
    anim.dragType = DragType::Click;
  } else if (Tags::tagHasName(tag, Tags::TAG_AUTOPLAY)) {
    anim.autoplay = true;
  } else if (Tags::tagHasName(tag, Tags::TAG_NO_SNAP)) {
    anim.useSnap = false;
  } else if (Tags::tagHasName(tag, Tags::TAG_LOOP)) {
    anim.loop = true;
  } else if (Tags::tagHasName(tag, Tags::TAG_DURATION)) {
    if (const std::optional<int> duration = firstValue(tag)) {
      anim.duration = *duration;
    } else {
      engine::log("Wrong 'duration' format in " + name + ".");
    }
  } else if (Tags::tagHasName(tag, Tags::TAG_HOTSPOT)) {
    if (const std::optional<int> count = firstValue(tag)) {
      anim.hotspotCount = *count;
    } else {
      engine::log("Wrong 'hotspot' format in " + name + ".");
    }
    // Clamp is set before the second property is looked at, so it also holds when that property is
    // absent or unknown.
    anim.hotspotType = HotspotType::Clamp;
    if (tag.properties.size() > 1) {
      const std::string type = lower(tag.properties[1]);
      if (type == "loop") {
        anim.hotspotType = HotspotType::Loop;
      } else if (type != "clamp") {
        engine::log("Wrong 'hotspot' format in " + name + ".");
      }
    }
  }
}

}  // namespace

// Looks at the descendants of `go` but not at `go` itself. Each child is handled before its own
// children, so collectedAnims lists parents ahead of their descendants, and the search goes on
// below children that have no animation.
void AnimationProcessor::processAnimsRecurisve(engine::GameObject* go, const AnimationFile& animationFile,
                                               std::vector<AnimatedTransform*>* collectedAnims) {
  engine::Transform* transform = go->transform();
  for (int i = 0; i < transform->childCount(); ++i) {
    engine::GameObject* child = transform->getChild(i)->gameObject();
    AnimatedTransform* anim = checkForAndCreateAnim(child, animationFile);
    if (anim && collectedAnims) collectedAnims->push_back(anim);
    processAnimsRecurisve(child, animationFile, collectedAnims);
  }
}

AnimatedTransform* AnimationProcessor::checkForAndCreateAnim(engine::GameObject* gameObject,
                                                             const AnimationFile& animationFile) {
  // The whole object name, tags included, must equal the name in the file, with case. If the file
  // repeats a name, the first entry is used.
  const std::string& name = gameObject->name();
  std::size_t index = 0;
  while (index < animationFile.names.size() && animationFile.names[index] != name) ++index;
  if (index == animationFile.names.size() || index >= animationFile.timelines.size()) return nullptr;
  const TimelineRef& timeline = animationFile.timelines[index];
  if (!timeline || timeline->frames.empty()) {
    engine::logError("The animation of '" + name + "' has no keyframes; it is not attached");
    return nullptr;
  }

  auto* anim = gameObject->addComponent<AnimatedTransform>();
  // The pointer is shared, not the keyframes copied: objects with the same name use one Timeline
  // with the file, and a change to it shows in all of them.
  anim->timeline = timeline;
  anim->autoplay = false;
  anim->useSnap = true;
  anim->current = 0.0f;
  anim->currentHotspot = 0;
  anim->hotspotCount = 0;
  anim->hotspotType = HotspotType::None;
  anim->dragType = DragType::None;
  anim->duration = 1000;
  anim->loop = false;
  // An animation whose ends lie more than 0.01 apart can be dragged along its path unless a tag
  // chooses another drag type. One that returns to its start does not qualify, however far it
  // travels between.
  if (engine::Vector3::distance(timeline->frames.front().position, timeline->frames.back().position) > 0.01f) {
    anim->dragType = DragType::Movement;
  }
  // Has to follow the defaults above, which would overwrite what the tags set, and precede the
  // hotspot table, which needs the final count.
  for (const Tag& tag : Tags::parse(name)) applyTag(*anim, tag, name);
  if (anim->hotspotCount > 0) {
    // Both ends are rest points, hence one more value than intervals: a count of 4 gives 0, 0.25,
    // 0.5, 0.75 and 1. With a count of zero or less the table stays empty.
    anim->hotspots.resize(static_cast<std::size_t>(anim->hotspotCount) + 1);
    for (int i = 0; i <= anim->hotspotCount; ++i) {
      anim->hotspots[static_cast<std::size_t>(i)] = static_cast<float>(i) / static_cast<float>(anim->hotspotCount);
    }
  }
  return anim;
}
