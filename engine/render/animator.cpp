#include "engine/render/animator.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/object/game_object.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Animator)
ENGINE_DEFINE_COMPONENT(ShineEffect)

namespace {

const char* typeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "";
}

}  // namespace

// 32-bit FNV-1a of the name's bytes.
int Animator::stringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

const AnimatorParameter* Animator::find(int id, AnimatorParameterType type) const {
  for (const auto& parameter : parameters_) {
    if (parameter.type == type && stringToHash(parameter.name) == id) return &parameter;
  }
  logWarning(std::string("Animator on '") + gameObject()->name() + "' has no " + typeName(type) +
             " parameter with hash " + std::to_string(id));
  return nullptr;
}

AnimatorParameter* Animator::find(int id, AnimatorParameterType type) {
  return const_cast<AnimatorParameter*>(std::as_const(*this).find(id, type));
}

bool Animator::getBool(int id) const {
  const AnimatorParameter* parameter = find(id, AnimatorParameterType::Bool);
  return parameter && parameter->value != 0.0f;
}

void Animator::setBool(int id, bool value) {
  if (AnimatorParameter* parameter = find(id, AnimatorParameterType::Bool)) {
    parameter->value = value ? 1.0f : 0.0f;
  }
}

float Animator::getFloat(int id) const {
  const AnimatorParameter* parameter = find(id, AnimatorParameterType::Float);
  return parameter ? parameter->value : 0.0f;
}

void Animator::setFloat(int id, float value) {
  if (AnimatorParameter* parameter = find(id, AnimatorParameterType::Float)) {
    parameter->value = value;
  }
}

void Animator::setTrigger(int id) {
  if (AnimatorParameter* parameter = find(id, AnimatorParameterType::Trigger)) {
    parameter->value = 1.0f;
  }
}

void Animator::resetTrigger(int id) {
  if (AnimatorParameter* parameter = find(id, AnimatorParameterType::Trigger)) {
    parameter->value = 0.0f;
  }
}

bool Animator::isTriggerSet(std::string_view name) const {
  const AnimatorParameter* parameter = find(stringToHash(name), AnimatorParameterType::Trigger);
  return parameter && parameter->value != 0.0f;
}

int Animator::getLayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

float Animator::getLayerWeight(int index) const {
  if (index < 0 || index >= layerCount()) return 0.0f;
  return layers_[static_cast<size_t>(index)].weight;
}

void Animator::setLayerWeight(int index, float weight) {
  if (index < 0 || index >= layerCount()) {
    logWarning("Animator on '" + gameObject()->name() + "' has no layer " +
               std::to_string(index));
    return;
  }
  layers_[static_cast<size_t>(index)].weight = weight;
}

void ShineEffect::play(float repeatDelay) {
  playing_ = true;
  repeatDelay_ = repeatDelay;
  ++playCount_;
}

void ShineEffect::stop() { playing_ = false; }

void ShineEffect::onDisable() { stop(); }

}  // namespace engine
