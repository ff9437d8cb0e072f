#pragma once
// An animator as a record of what code asks of it: its parameters (booleans, floats and
// triggers, declared by the scene), its layer weights and its playback speed. No pose is
// computed. Parameters are addressed by name or by the name's hash (stringToHash). Asking for a
// parameter the animator does not declare logs a warning and changes nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/component_type.h"

namespace engine {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float value = 0.0f;  // 0 or 1 for booleans and triggers
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("type", type);
    v("value", value);
  }
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("weight", weight);
  }
};

class Animator : public Component {
 public:
  float speed = 1.0f;

  static int stringToHash(std::string_view name);

  bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
  bool getBool(int id) const;
  void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value); }
  void setBool(int id, bool value);
  float getFloat(std::string_view name) const { return getFloat(stringToHash(name)); }
  float getFloat(int id) const;
  void setFloat(std::string_view name, float value) { setFloat(stringToHash(name), value); }
  void setFloat(int id, float value);
  // A trigger stays set until reset.
  void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
  void setTrigger(int id);
  void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
  void resetTrigger(int id);
  bool isTriggerSet(std::string_view name) const;

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  // -1 for an unknown layer.
  int getLayerIndex(std::string_view name) const;
  float getLayerWeight(int index) const;
  void setLayerWeight(int index, float weight);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // Layers come with the scene; code that builds a character adds them here.
  void addLayer(std::string name, float weight) { layers_.push_back({std::move(name), weight}); }

  template <class V>
  void fields(V& v) {
    v("speed", speed);
    v("parameters", parameters_);
    v("layers", layers_);
  }

 private:
  AnimatorParameter* find(int id, AnimatorParameterType type);
  const AnimatorParameter* find(int id, AnimatorParameterType type) const;

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
};

// The shine that sweeps over a UI image (an item's icon, a button, a badge): played once or
// repeated with a pause between sweeps; switched on and off with the component's enabled flag.
class ShineEffect : public Component {
 public:
  // Starts sweeping; a positive delay repeats the sweep after that many seconds.
  void play(float repeatDelay = 0.0f);
  void stop();
  bool isPlaying() const { return playing_; }
  float repeatDelay() const { return repeatDelay_; }
  int playCount() const { return playCount_; }

 protected:
  void onDisable() override;

 private:
  bool playing_ = false;
  float repeatDelay_ = 0.0f;
  int playCount_ = 0;
};

ENGINE_DECLARE_COMPONENT(Animator)
ENGINE_DECLARE_COMPONENT(ShineEffect)

}  // namespace engine
