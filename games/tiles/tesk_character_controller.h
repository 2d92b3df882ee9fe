#pragma once
// The common base of the player and every enemy: moves a character across the grid one cell at a
// time, as a timed glide (walk) or hop (jump). It reserves the target cell before moving and
// frees the old one half-way, breaks a smashable obstacle instead of moving into it, reacts to
// the cell it lands on, falls and dies where there is no floor, and loses lives to weapons,
// blinking while briefly invincible. Subclasses decide when and where to move by setting
// `horizontal` / `vertical` (exactly one non-zero) and calling AttemptMove while `idle`.
//
// Positions of a move are local to the pattern node holding the tiles (PatternSettings units).
// At most one step, smash or fall task runs at a time: each clears `idle` before it starts and
// ends in CheckGround. The blink task runs beside them.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/reflection.h"
#include "engine/task.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class BoxCollider;
class Collider;
class MeshRenderer;
struct Material;
}  // namespace engine

namespace Tesk {

class GroundCollider;

enum class MovementStyle { DISCRETE_JUMP, DISCRETE_WALK, CONTINUOS_JUMP, CONTINUOS_WALK };

}  // namespace Tesk

template <>
struct engine::EnumNames<Tesk::MovementStyle> {
  static constexpr std::array<std::string_view, 4> names{"DISCRETE_JUMP", "DISCRETE_WALK", "CONTINUOS_JUMP",
                                                         "CONTINUOS_WALK"};
};

namespace Tesk {

// Ground marker tags acted on at landing, and the tags of what a character meets.
inline constexpr std::string_view kTagMovingPlatform = "MovingPlatform";
inline constexpr std::string_view kTagChangeDirection = "ChangeDirection";
inline constexpr std::string_view kTagSlidingPlatform = "SlidingPlatform";
inline constexpr std::string_view kTagButtonTile = "ButtonTile";
inline constexpr std::string_view kTagGoal = "Goal";
inline constexpr std::string_view kTagSmashable = "Smashable";
inline constexpr std::string_view kTagWeapon = "DungeonWeapon";

class TeskCharacterController : public engine::Component {
 public:
  // The board's axes point opposite to the world's: input and enemy decisions negate that
  // direction. Shared by every character; game mode 3 sets them.
  static inline bool flipVerticalInput = false;
  static inline bool flipHorizontalInput = false;

  // Seconds from the start of a smash to the obstacle breaking.
  static constexpr float kSmashDelay = 0.175f;
  // How far below its cell a falling character is sent before it counts as dead, world units.
  static constexpr float kFallDepth = 50;
  // Height above the board at which a death effect is created, world units.
  static constexpr float kDeathEffectHeight = 2;

  MovementStyle movementStyle = MovementStyle::DISCRETE_JUMP;
  engine::LayerMask barrierLayerMask = 0;  // walls, closed doors, pots
  glm::vec3 barrierOffset{0};              // of the barrier segment from the cell centres
  engine::LayerMask groundLayerMask = 0;   // the ground markers' layers
  glm::vec3 groundOffset{0};               // of the ground probe, world space
  engine::Ref<engine::Animator> myAnimator;  // triggers "Idle", "Walk", "Jump"; playback speed
  bool idle = true;                        // stands on a cell and may start a move
  std::string idleAnimationName;
  std::string walkAnimationName;
  float moveTime = 0.4f;  // seconds per step; a sliding cell overrides it for one step
  engine::Ref<engine::Node> characterBase;  // the visual child lifted during a hop
  float jumpHeight = 0;                     // world units at the peak of a hop
  float fallSpeed = 10;                     // world units per second
  engine::Ref<engine::BoxCollider> boxCollider;
  int horizontal = 0;  // x direction, -1, 0 or +1
  int vertical = 0;    // z direction
  int prevHorizontal = 0;  // of the last step started
  int prevVertical = 0;
  engine::Ref<engine::Node> parent;  // tile root stood on when the current move began
  bool onMovingPlatform = false;
  bool onSlidingGround = false;
  bool skipTurn = false;  // the controller reads no input and decides nothing next frame
  engine::Ref<GroundCollider> parentGroundCollider;  // the cell held now
  float originalMoveTime = 0;
  bool setFirstParent = true;
  bool jump = false;  // the style hops
  bool canSmash = false;
  engine::Ref<engine::Node> deathPE;  // effect template created where a hit kills
  bool activate = false;
  int lives = 1;
  bool invincible = false;
  float invincibleTime = 1.5f;  // seconds after a lost life
  float currentInvincibleTime = 0;
  bool flashWhiteOnDamage = false;
  float displayDamageTime = 0.125f;  // seconds of the white phase of a blink
  std::shared_ptr<engine::Material> whiteMaterial;
  std::vector<engine::Ref<engine::MeshRenderer>> meshParts;
  std::vector<std::shared_ptr<engine::Material>> normalMaterials;  // same order as meshParts
  engine::Ref<engine::AudioSource> myAudioSource;
  std::shared_ptr<const engine::AudioClip> walkSound;  // looping glide
  std::shared_ptr<const engine::AudioClip> jumpSound;  // one-shot hop and smash
  engine::Ref<GroundCollider> targetGroundCollider;    // reserved for the move in progress

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Starts a step, or a smash of a smashable obstacle, in the direction (horizontal, vertical);
  // a step into a barrier or a reserved cell is refused and leaves the character standing.
  void AttemptMove();
  // Lands on the cell under the character and applies the cell's effect; falls with no cell.
  void CheckGround();
  void PlayIdleAnimation();

  virtual void LifeLost(int currentLives);
  virtual void CharacterDead();

  static void Reflect(engine::Reflection<TeskCharacterController>& r);

 protected:
  // The ground marker under `worldPoint` (shifted by groundOffset); nullptr where there is no
  // floor. The character's own collider stays out of the probe.
  GroundCollider* probeGround(const glm::vec3& worldPoint);
  // Whether a barrier lies on the segment between two world points (shifted by barrierOffset
  // by the caller); the character's own collider stays out of the test.
  bool barrierBetween(const glm::vec3& from, const glm::vec3& to, engine::RaycastHit* hit);
  void setTrigger(const char* trigger);
  bool animatorIn(const std::string& stateName) const;
  // The ground marker the character stands on (its parent), or nullptr.
  GroundCollider* standingMarker() const;

 private:
  class OwnColliderOff;

  bool OccupyMoveToTile(const glm::vec3& worldEnd);
  void refuseStep(engine::Node* standingNode);
  void startSmash(engine::Node& obstacle, const glm::vec3& start, const glm::vec3& end);
  void startStep(const glm::vec3& start, const glm::vec3& end);
  void applyLandingTag(const GroundCollider& marker);
  void createDeathEffect();
  void playOnce(const std::shared_ptr<const engine::AudioClip>& clip);
  void playLooping(const std::shared_ptr<const engine::AudioClip>& clip);
  bool soundSourceReady();
  float stepShare(float seconds) const;

  engine::Task StepTask(glm::vec3 start, glm::vec3 end);
  engine::Task SmashTask(glm::vec3 start, glm::vec3 end);
  engine::Task FallTask();
  engine::Task BlinkTask();

  bool missingSourceReported_ = false;
};

}  // namespace Tesk
