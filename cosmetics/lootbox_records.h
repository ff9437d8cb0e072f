#pragma once
// The chest reveal's records: the menu's one reveal state, the face-down card's component, the
// chest model's keyframed animation and the reveal's constants. Whatever grants a set of rewards
// in the menu shows it through these (cosmetics/lootbox_*.cpp, menu/lootbox.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/render/particle_system.h"
#include "framework/animation/animated_transform.h"
#include "framework/effects/ui_transition_effect.h"
#include "framework/tween/tween.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine
class ShopItemButton;

// A dealt card's scale.
inline constexpr float LOOTBOX_CARD_SCALE = 0.7f;
// Seconds of a card's flip.
inline constexpr float CARD_REVEAL_DURATION = 0.3f;
inline const engine::Color RADIAL_COLOR{1.0f, 1.0f, 1.0f, 0.2f};
inline const engine::Color SHADOW_COLOR{0.02f, 0.28f, 0.45f, 1.0f};

// A face-down card: its picture's and its glow's transition effects and its border.
class HiddenCard : public engine::Component {
 public:
  engine::Ref<UITransitionEffect> cardTransition;
  engine::Ref<UITransitionEffect> effectTransition;
  engine::Ref<engine::Image> Border;

  template <class V>
  void fields(V& v) {
    v("cardTransition", cardTransition);
    v("effectTransition", effectTransition);
    v("Border", Border);
  }
};
ENGINE_DECLARE_COMPONENT(HiddenCard)

// The two clips of every chest timeline: the opening in its frames before 140, the jump after.
enum class LootBoxAnimationId { Open = 0, Jump = 1 };

// The chest model: one child of `boxGO` per chest kind, in kind order, animated from the
// animation file; the glow and the fireflies join the chest once it has opened far enough.
class LootBoxAnimate : public engine::Component {
 public:
  static constexpr float JUMP_START_FRAME = 140.0f;
  static constexpr float OPEN_SPEED = 3.0f;   // duration scale of the opening
  static constexpr float JUMP_SPEED = 2.0f;   // and of the jump
  static constexpr float PARTICLES_AT = 0.7f;  // progress at which the particles join the chest
  static constexpr float PARTICLES_BURST_SPEED = 4.0f;
  static constexpr float PARTICLES_CALM_RATE = 3.0f;  // simulation speed per second back to 1

  // Scene data.
  std::string animsData;  // the resource holding the animation file
  engine::Ref<engine::GameObject> mainChestGO;
  engine::Ref<engine::GameObject> boxGO;
  engine::Ref<engine::GameObject> glowEffectGO;
  engine::Ref<engine::GameObject> fireFliesGO;
  float defaultChestScale = 1.0f;
  float defaultCardScale = 1.0f;

  // Run-time state.
  std::vector<AnimatedTransform*> anims;  // depth first, parents before children
  std::vector<AnimatedTransform*> playingAnims;
  engine::Vector3 chestScaleVector{1.0f, 1.0f, 1.0f};
  LootBoxAnimationId myId = LootBoxAnimationId::Open;
  int myRarity = 0;
  bool particlesReparented = false;
  engine::Ref<engine::ParticleSystem> glowParticles;
  engine::Ref<engine::ParticleSystem> fireFliesParticles;

  template <class V>
  void fields(V& v) {
    v("animsData", animsData);
    v("mainChestGO", mainChestGO);
    v("boxGO", boxGO);
    v("glowEffectGO", glowEffectGO);
    v("fireFliesGO", fireFliesGO);
    v("defaultChestScale", defaultChestScale);
    v("defaultCardScale", defaultCardScale);
  }

  void playAnims(int rarity, LootBoxAnimationId id);
  void playAnims(LootBoxAnimationId id) { playAnims(myRarity, id); }
  bool isPlaying() const { return !playingAnims.empty(); }
  // The first playing part's transform; null when nothing plays.
  engine::Transform* chestTransform() const;
  // The progress at which the part's jump clip starts.
  static float getSecondAnimStart(const AnimatedTransform& anim);
  // One frame of the chest: what start() read and update() plays, callable for a chest model
  // that is not in a running scene.
  void load();
  void step(float deltaTime);

 protected:
  void start() override { load(); }
  void update() override;
};
ENGINE_DECLARE_COMPONENT(LootBoxAnimate)

// The menu's chest reveal, made when the menu scene starts.
struct LootBoxRevelation {
  bool isActive = false;  // a reveal is showing; taps go to it
  bool isDirty = false;   // taps are ignored until card 0 is dealt
  // Reusable cards and face-down cards, same indices; they only grow.
  std::vector<engine::Ref<ShopItemButton>> cardsPool;
  std::vector<engine::Ref<HiddenCard>> hiddenCardsPool;
  int lootboxIndex = 0;  // the set shown, of the backend's list; -1 for a set from elsewhere
  std::vector<int> openedCards;  // slots dealt, in order
  int numberOfCards = -1;
  int cardsByCountIndex = -1;  // the layout shown, of LootBoxFrontUI's list
  std::shared_ptr<CorvelTween::TweenImgCol> backgroundTween;
  std::shared_ptr<CorvelTween::TweenMatCol> patternMatTween;
  // Per slot: its flip, and a duplicate's wait before it turns into gold (null when none runs).
  std::vector<std::shared_ptr<CorvelTween::TweenFloat>> dissolveTween;
  std::vector<std::shared_ptr<CorvelTween::TweenFloat>> revealDuplicateTweens;
  // The close step ran; the next frame step answers true once.
  bool closed = false;
};
