/*
 * Moves a character cell by cell and handles its landing, falling, damage and death. AttemptMove
 * turns horizontal and vertical into a step, a smash or a refusal; the step or smash runs as a
 * coroutine and ends in CheckGround, which parents the character to the cell below and applies
 * that cell's tag. Occupied flags on the ground markers keep two characters off one cell:
 * parentGroundCollider is the cell held and targetGroundCollider the one claimed for the step.
 * While idle is false a move is running, and callers should start no other.
 */
#include "games/tiles/tesk_character_controller.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/effects/particle_effect.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/tile_interfaces.h"
#include "games/tiles/timed_destroy.h"

namespace Tesk {

namespace {

glm::vec3 standingOffset() { return {0, PatternSettings::playerYOffset, 0}; }

glm::quat yaw(float degrees) { return engine::Transform::eulerToQuat({0, degrees, 0}); }

// Without a frame the local point already is a world point, as when a tile root has no parent.
glm::vec3 toWorld(const engine::Node* frame, const glm::vec3& local) {
  return frame ? frame->transform().transformPoint(local) : local;
}

}  // namespace

// Keeps the character's own box collider out of a probe against `mask`. Switching a collider
// off and on again ends its contacts, which would make a weapon the character stands in hit it
// again, so it is switched only when the probe could see it.
class TeskCharacterController::OwnColliderOff {
 public:
  OwnColliderOff(engine::BoxCollider* collider, engine::LayerMask mask) {
    if (collider && collider->enabled() && (mask >> collider->node().layer & 1u)) {
      collider_ = collider;
      collider_->setEnabled(false);
    }
  }
  // Only a collider this object switched off is switched on again, so one that was already
  // disabled stays disabled.
  ~OwnColliderOff() {
    if (collider_) collider_->setEnabled(true);
  }
  OwnColliderOff(const OwnColliderOff&) = delete;
  OwnColliderOff& operator=(const OwnColliderOff&) = delete;

 private:
  engine::BoxCollider* collider_ = nullptr;
};

void TeskCharacterController::Reflect(engine::Reflection<TeskCharacterController>& r) {
  using C = TeskCharacterController;
  r.field("movementStyle", &C::movementStyle)
      .field("barrierLayerMask", &C::barrierLayerMask)
      .field("barrierOffset", &C::barrierOffset)
      .field("groundLayerMask", &C::groundLayerMask)
      .field("groundOffset", &C::groundOffset)
      .field("myAnimator", &C::myAnimator)
      .field("idleAnimationName", &C::idleAnimationName)
      .field("walkAnimationName", &C::walkAnimationName)
      .field("moveTime", &C::moveTime)
      .field("characterBase", &C::characterBase)
      .field("jumpHeight", &C::jumpHeight)
      .field("fallSpeed", &C::fallSpeed)
      .field("canSmash", &C::canSmash)
      .field("deathPE", &C::deathPE)
      .field("activate", &C::activate)
      .field("lives", &C::lives)
      .field("invincibleTime", &C::invincibleTime)
      .field("flashWhiteOnDamage", &C::flashWhiteOnDamage)
      .field("displayDamageTime", &C::displayDamageTime)
      .field("whiteMaterial", &C::whiteMaterial)
      .field("meshParts", &C::meshParts)
      .field("normalMaterials", &C::normalMaterials)
      .field("myAudioSource", &C::myAudioSource)
      .field("walkSound", &C::walkSound)
      .field("jumpSound", &C::jumpSound)
      .operation("CheckGround", &C::CheckGround)
      .operation("PlayIdleAnimation", &C::PlayIdleAnimation);
}

// originalMoveTime is taken before the first landing, so that a character placed on a sliding
// cell does not keep that cell's step time as its own.
void TeskCharacterController::Start() {
  // The collider must be known before CheckGround, whose probe would otherwise be unable to keep
  // the character's own box out of the way.
  boxCollider = node().getComponent<engine::BoxCollider>();
  originalMoveTime = moveTime;
  jump = movementStyle == MovementStyle::DISCRETE_JUMP || movementStyle == MovementStyle::CONTINUOS_JUMP;
  CheckGround();
}

// ---- probes

GroundCollider* TeskCharacterController::probeGround(const glm::vec3& worldPoint) {
  OwnColliderOff off(boxCollider.get(), groundLayerMask);
  // The probe reaches one unit straight down from the offset point. Both a miss and a collider
  // without a marker give nullptr, which callers treat as a hole.
  const glm::vec3 from = worldPoint + groundOffset;
  engine::RaycastHit hit;
  if (!engine::Physics::Linecast(from, from + glm::vec3(0, -1, 0), groundLayerMask, &hit)) return nullptr;
  engine::Node& cell = hit.collider->node();
  auto* marker = cell.getComponent<GroundCollider>();
  if (!marker) engine::log::error("\"" + cell.path() + "\" lies on a ground layer without a GroundCollider: characters fall through it");
  return marker;
}

bool TeskCharacterController::barrierBetween(const glm::vec3& from, const glm::vec3& to, engine::RaycastHit* hit) {
  OwnColliderOff off(boxCollider.get(), barrierLayerMask);
  return engine::Physics::Linecast(from, to, barrierLayerMask, hit);
}

GroundCollider* TeskCharacterController::standingMarker() const {
  // This relies on CheckGround having parented the character to its cell. During a step the parent
  // is the pattern instead, so a marker is normally found only at rest.
  engine::Node* under = node().parent();
  return under ? under->getComponent<GroundCollider>() : nullptr;
}

// ---- moving

void TeskCharacterController::AttemptMove() {
  GroundCollider* standing = standingMarker();
  if (!standing || !standing->levelTile) {
    engine::log::error(describe() + ": AttemptMove while not standing on a linked ground marker; the move is skipped");
    return;
  }
  // The cell is remembered before the reparenting below, because refuseStep has to put the
  // character back under it.
  engine::Node* standingNode = node().parent();
  parent = standing->levelTile;
  engine::Node* pattern = parent->parent();
  node().setParent(pattern, true);

  const float size = PatternSettings::tiledSize;
  // Both ends of the step are in the pattern's local space. Starting from the tile rather than the
  // character removes any drift from the last step; on a moving platform the character's own
  // position is used instead. With a cell size of 2, a start at x = 4 and horizontal = 1 give an
  // end at x = 6.
  const glm::vec3 start = onMovingPlatform ? transform().localPosition : parent->transform().localPosition + standingOffset();
  const glm::vec3 end = start + glm::vec3(size * static_cast<float>(horizontal), 0, size * static_cast<float>(vertical));

  // The vertical tests come last, so vertical decides the facing if both directions are set.
  if (horizontal > 0) transform().localRotation = yaw(90);
  if (horizontal < 0) transform().localRotation = yaw(-90);
  if (vertical > 0) transform().localRotation = yaw(0);
  if (vertical < 0) transform().localRotation = yaw(-180);

  engine::RaycastHit hit;
  if (barrierBetween(toWorld(pattern, start + barrierOffset), toWorld(pattern, end + barrierOffset), &hit)) {
    engine::Node& obstacle = hit.collider->node();
    if (canSmash && obstacle.tag == kTagSmashable) {
      startSmash(obstacle, start, end);
    } else {
      refuseStep(standingNode);
    }
    return;
  }
  // The cell is claimed only after the barrier test, so a step stopped by a wall leaves no cell
  // marked as occupied.
  if (!OccupyMoveToTile(toWorld(pattern, end))) {
    refuseStep(standingNode);
    return;
  }
  startStep(start, end);
}

bool TeskCharacterController::OccupyMoveToTile(const glm::vec3& worldEnd) {
  GroundCollider* target = probeGround(worldEnd);
  // Storing the result even when it is null drops the claim of the previous step.
  targetGroundCollider = target;
  if (!target) return true;  // off the board: the character falls on landing
  if (target->occupied) {
    targetGroundCollider.reset();
    return false;
  }
  // The claim is made before the character moves, so another one choosing a cell meanwhile already
  // sees this one as taken.
  target->occupied = true;
  return true;
}

// Undoes the reparenting of AttemptMove and centres the character on its cell again. standingNode
// must not be null. idle is left alone, so a new move can be tried straight away.
void TeskCharacterController::refuseStep(engine::Node* standingNode) {
  node().setParent(standingNode, true);
  horizontal = 0;
  vertical = 0;
  setTrigger("Idle");
  transform().setPosition(standingNode->transform().position() + standingOffset());
}

void TeskCharacterController::startSmash(engine::Node& obstacle, const glm::vec3& start, const glm::vec3& end) {
  idle = false;
  // The component to smash is expected two levels above the tagged obstacle. If it is absent, the
  // character still plays its lunge and comes back.
  engine::Node* tileRoot = obstacle.parent() ? obstacle.parent()->parent() : nullptr;
  if (auto* smashable = tileRoot ? tileRoot->getComponent<ISmashable>() : nullptr) {
    smashable->Smash(kSmashDelay);
  } else {
    engine::log::error("\"" + obstacle.path() + "\" is tagged Smashable but its tile root has nothing to smash");
  }
  horizontal = 0;
  vertical = 0;
  setTrigger("Jump");
  // The animation runs at double speed because SmashTask takes about half a step's time; that task
  // sets the speed back to 1.
  if (auto* animator = myAnimator.get()) animator->speed = 2;
  playOnce(jumpSound);
  startCoroutine(SmashTask(start, end));
}

void TeskCharacterController::startStep(const glm::vec3& start, const glm::vec3& end) {
  idle = false;
  // The flag still describes the cell being left, so a forced slide triggers no walk or jump
  // animation. It must be read before it is cleared below.
  if (!onSlidingGround) {
    if (jump) {
      setTrigger("Jump");
    } else if (!animatorIn(walkAnimationName)) {
      setTrigger("Walk");
    }
  }
  // The direction is kept for a landing on a ChangeDirection cell, which reverses it.
  prevHorizontal = horizontal;
  prevVertical = vertical;
  onMovingPlatform = false;
  onSlidingGround = false;
  if (jump) {
    playOnce(jumpSound);
  } else {
    playLooping(walkSound);
  }
  startCoroutine(StepTask(start, end));
}

float TeskCharacterController::stepShare(float seconds) const {
  // With a moveTime of 0.4, a frame of 0.02 s is a share of 0.05, so a step takes about 20 frames.
  return moveTime > 0 ? seconds / moveTime : 1.0f;  // a zero step time finishes at once
}

engine::Task TeskCharacterController::StepTask(glm::vec3 start, glm::vec3 end) {
  const glm::vec3 direction = end - start;
  float t = stepShare(time().deltaTime);
  while (t < 1) {
    // Only characterBase follows the arc, peaking at jumpHeight when t is 0.5, while the root
    // stays level for probes and parenting.
    if (jump && characterBase) characterBase->transform().localPosition = {0, jumpHeight * std::sin(std::numbers::pi_v<float> * t), 0};
    transform().localPosition = start + direction * t;
    // Up to the halfway point the character holds both cells; past it, the one behind is released
    // for others.
    if (t > 0.5f && parentGroundCollider) {
      parentGroundCollider->occupied = false;
      parentGroundCollider.reset();
    }
    co_await engine::NextFrame{};
    t += stepShare(time().deltaTime);
  }
  if (jump && characterBase) characterBase->transform().localPosition = glm::vec3(0);
  if (movementStyle == MovementStyle::CONTINUOS_WALK) {
    // The overshoot is carried into the next step, so a continuous walk keeps an even pace.
    const float over = t - 1;
    if (over > 0 && over < stepShare(time().deltaTime)) transform().localPosition = start + direction * t;
  } else {
    transform().localPosition = end;
  }
  // The character's own step time must be restored before CheckGround, since landing on another
  // sliding cell replaces it again.
  moveTime = originalMoveTime;
  CheckGround();
}

engine::Task TeskCharacterController::SmashTask(glm::vec3 start, glm::vec3 end) {
  const glm::vec3 direction = end - start;
  float t = stepShare(time().deltaTime);
  while (t < 1) {
    if (characterBase) characterBase->transform().localPosition = {0, jumpHeight * std::sin(std::numbers::pi_v<float> * t), 0};
    // The lunge goes halfway to the obstacle and back: t = 0.3 is 0.3 of the way out, and t = 0.8
    // is 0.2 of the way, on the return.
    transform().localPosition = start + direction * (t < 0.5f ? t : 1 - t);
    co_await engine::NextFrame{};
    t += stepShare(time().deltaTime) * 2;  // half a step's time
  }
  if (characterBase) characterBase->transform().localPosition = glm::vec3(0);
  transform().localPosition = start;
  if (auto* animator = myAnimator.get()) animator->speed = 1;
  horizontal = 0;
  vertical = 0;
  CheckGround();
}

// ---- landing

void TeskCharacterController::CheckGround() {
  GroundCollider* marker = probeGround(transform().position());
  if (!marker) {
    // After a step idle is still false here, so the enemy's Update starts no move during the fall.
    startCoroutine(FallTask());
    return;
  }
  node().setParent(&marker->node(), true);
  // The first landing has no earlier step that claimed the cell, so it claims the cell itself.
  // Later landings take over the claim made by OccupyMoveToTile. After a refused step there is no
  // target and the held cell stays as it was.
  if (setFirstParent) {
    parentGroundCollider = marker;
    marker->occupied = true;
    setFirstParent = false;
  } else if (targetGroundCollider) {
    parentGroundCollider = targetGroundCollider;
  }
  idle = true;
  applyLandingTag(*marker);
}

void TeskCharacterController::applyLandingTag(const GroundCollider& marker) {
  const std::string& tag = marker.node().tag;
  engine::Node* heldTile = parentGroundCollider ? parentGroundCollider->levelTile.get() : nullptr;
  if (tag == kTagMovingPlatform) {
    onMovingPlatform = true;
    horizontal = 0;
    vertical = 0;
  } else if (tag == kTagChangeDirection) {
    // A character that arrived with (1, 0) now has (-1, 0). For an enemy, whose choice leaves out
    // the opposite of its current direction, this rules out going straight on.
    horizontal = -prevHorizontal;
    vertical = -prevVertical;
    skipTurn = true;
  } else if (tag == kTagSlidingPlatform) {
    auto* driver = heldTile ? heldTile->getComponent<IDriveableTile>() : nullptr;
    if (!driver) {
      engine::log::error("\"" + marker.node().path() + "\" is tagged SlidingPlatform but its tile drives nothing");
      return;
    }
    horizontal = driver->GetHorizontal();
    vertical = driver->GetVertical();
    // The enemy's Update uses this up by sitting out one turn, then makes the forced step in the
    // next.
    skipTurn = true;
    setTrigger("Idle");
    onSlidingGround = true;
    // GetMoveSpeed returns seconds per step, not a speed, so it can replace moveTime directly.
    // StepTask puts the original back when the forced step ends.
    moveTime = driver->GetMoveSpeed();
  } else if (tag == kTagButtonTile) {
    auto* button = heldTile ? heldTile->getComponent<ISwitchable>() : nullptr;
    if (button) {
      button->SwitchOn();
    } else {
      engine::log::error("\"" + marker.node().path() + "\" is tagged ButtonTile but its tile switches nothing");
    }
  }
}

engine::Task TeskCharacterController::FallTask() {
  const glm::vec3 target = transform().localPosition + glm::vec3(0, -kFallDepth, 0);
  setTrigger("Idle");
  // The last move assigns the target itself, so the remainder becomes exactly zero and the loop
  // ends.
  for (glm::vec3 left = target - transform().localPosition; glm::dot(left, left) > std::numeric_limits<float>::denorm_min();
       left = target - transform().localPosition) {
    const float reach = fallSpeed * time().deltaTime;
    const float distance = glm::length(left);
    transform().localPosition = distance <= reach ? target : transform().localPosition + left / distance * reach;
    co_await engine::NextFrame{};
  }
  CharacterDead();
}

// ---- damage

void TeskCharacterController::OnTriggerEnter(engine::Collider& other) {
  // The destroyRequested test keeps a character that is already dying from losing lives or dying a
  // second time.
  if (other.node().tag != kTagWeapon || invincible || node().destroyRequested()) return;
  lives -= 1;
  // With 3 lives the first two hits leave 2 and 1 and start the blinking; the third leaves 0 and
  // kills.
  if (lives >= 1) {
    LifeLost(lives);
    return;
  }
  // The effect is placed first, while the character's position can still be read.
  createDeathEffect();
  CharacterDead();
}

void TeskCharacterController::createDeathEffect() {
  engine::Node* original = deathPE.get();
  if (!original) return;
  const glm::vec3 at = transform().position();
  engine::Node* effect = world()->instantiate(*original);
  effect->transform().localPosition = {at.x, kDeathEffectHeight, at.z};
  effect->transform().localRotation = glm::quat(1, 0, 0, 0);
  // The effect removes itself once its pieces have lived out their lifetime.
  auto* burst = effect->getComponentInChildren<engine::ParticleEffect>(true);
  auto* expiry = effect->getComponent<TimedDestroy>();
  // Without both a particle effect and a TimedDestroy, the copy keeps the delay from its template.
  if (burst && expiry) expiry->delay = burst->startLifetime;
}

void TeskCharacterController::FixedUpdate() {
  if (!invincible) return;
  // The flag falls one fixed step after the time has run out: with 0.04 s and steps of 0.02 s, two
  // steps count down and the third clears it.
  if (currentInvincibleTime > 0) {
    currentInvincibleTime -= time().fixedDeltaTime;
  } else {
    invincible = false;
  }
}

void TeskCharacterController::LifeLost(int /*currentLives*/) {
  // This must be set before the coroutine starts, because BlinkTask runs only while it is true.
  invincible = true;
  currentInvincibleTime = invincibleTime;
  startCoroutine(BlinkTask());
}

engine::Task TeskCharacterController::BlinkTask() {
  // The flag is tested only between full cycles, so the blinking ends on the normal look. With
  // displayDamageTime at 0.1, each cycle is 0.1 s white and 0.2 s normal.
  while (invincible) {
    if (flashWhiteOnDamage) {
      for (const auto& part : meshParts)
        if (part) part->setSharedMaterial(whiteMaterial);
    }
    co_await engine::WaitForSeconds{displayDamageTime};
    if (flashWhiteOnDamage) {
      for (std::size_t i = 0; i < meshParts.size(); ++i) {
        engine::MeshRenderer* part = meshParts[i].get();
        if (!part) continue;
        // normalMaterials may be shorter than meshParts or have gaps; such parts fall back to
        // restoreMaterial.
        if (i < normalMaterials.size() && normalMaterials[i]) {
          part->setSharedMaterial(normalMaterials[i]);
        } else {
          part->restoreMaterial();
        }
      }
    }
    co_await engine::WaitForSeconds{2 * displayDamageTime};
  }
}

// Releases both claims, since a character killed in the first half of a step holds two cells, and
// a cell left occupied would stay closed to others. After a landing both references can name the
// same marker, and clearing it twice does no harm.
void TeskCharacterController::CharacterDead() {
  if (parentGroundCollider) {
    parentGroundCollider->occupied = false;
    parentGroundCollider.reset();
  }
  if (targetGroundCollider) {
    targetGroundCollider->occupied = false;
    targetGroundCollider.reset();
  }
  node().setParent(nullptr, true);
  world()->destroy(&node());
}

// ---- animation and sound

void TeskCharacterController::setTrigger(const char* trigger) {
  if (auto* animator = myAnimator.get()) animator->SetTrigger(trigger);
}

bool TeskCharacterController::animatorIn(const std::string& stateName) const {
  const auto* animator = myAnimator.get();
  return animator && animator->currentStateInfo(0).isName(stateName);
}

void TeskCharacterController::PlayIdleAnimation() {
  // The state test avoids sending the trigger again on each idle frame. Jumping characters are
  // left out.
  if (!jump && !animatorIn(idleAnimationName)) setTrigger("Idle");
  // This also ends the walk loop started by playLooping.
  if (auto* source = myAudioSource.get()) source->Stop();
}

bool TeskCharacterController::soundSourceReady() {
  if (myAudioSource) return true;
  // The flag limits the warning to one per character, though each step asks again.
  if (!missingSourceReported_) {
    missingSourceReported_ = true;
    engine::log::warning(describe() + " has step sounds but no myAudioSource; they stay silent");
  }
  return false;
}

void TeskCharacterController::playOnce(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (clip && soundSourceReady()) myAudioSource->PlayOneShot(clip);
}

void TeskCharacterController::playLooping(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (!clip || !soundSourceReady()) return;
  engine::AudioSource& source = *myAudioSource;
  source.clip = clip;
  source.loop = true;
  source.Play();
}

}  // namespace Tesk
