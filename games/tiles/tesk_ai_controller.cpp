/*
 * Steers an enemy: wait, choose a target point, choose a neighbouring cell, then hand the step to
 * the base class. Update drives this only while the base class reports idle, and the chosen
 * direction travels through horizontal and vertical. Those values also survive the step, which is
 * how the next choice knows which way is back.
 */
#include "games/tiles/tesk_ai_controller.h"

#include <limits>

#include "engine/random.h"
#include "engine/world.h"
#include "games/tiles/enemy_spawn_point.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern_settings.h"

namespace Tesk {

namespace {

// The neighbours in the order that decides ties.
constexpr glm::ivec2 kCandidates[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

}  // namespace

void TeskAIController::Reflect(engine::Reflection<TeskAIController>& r) {
  r.inherit<TeskCharacterController>()
      .field("targetType", &TeskAIController::targetType)
      .field("movementDelay", &TeskAIController::movementDelay);
}

void TeskAIController::Start() {
  currentMovementDelay = movementDelay;  // the first decision is due at once
  target = world()->findWithTag("Player");
  // The base Start comes last because it ends in CheckGround, which parents the enemy to its cell.
  TeskCharacterController::Start();
}

void TeskAIController::OnDestroy() {
  if (EnemySpawnPoint* spawner = mySpawnPoint.get()) spawner->forget(*this);
}

void TeskAIController::Update() {
  const bool running = time().timeScale > 0;
  if (!activate || !running || !target) {
    if (running) PlayIdleAnimation();
    return;
  }
  if (idle && !skipTurn) {
    // On sliding ground the landing has already set the direction, so neither the delay nor a new
    // choice applies.
    if (!onSlidingGround) {
      // The delay counts only while idle, so the time a step takes comes on top of it.
      if (currentMovementDelay < movementDelay) {
        currentMovementDelay += time().deltaTime;
        PlayIdleAnimation();
        skipTurn = false;
        return;
      }
      targetPosition = GetTargetTile();
      GetMovementDirection();
    }
    if (horizontal != 0) vertical = 0;
    if (horizontal == 0 && vertical == 0) {
      standStill();
    } else {
      AttemptMove();
    }
    currentMovementDelay = 0;
  }
  skipTurn = false;
}

void TeskAIController::standStill() {
  PlayIdleAnimation();
  if (engine::Node* cell = node().parent())
    transform().setPosition(cell->transform().position() + glm::vec3(0, PatternSettings::playerYOffset, 0));
}

glm::vec3 TeskAIController::GetTargetTile() const {
  const engine::Node* player = target.get();
  if (!player) return targetPosition;
  const glm::vec3 at = player->transform().position();
  const float cell = PatternSettings::tiledSize;
  switch (targetType) {
    case TargetType::Type1:
      return at;
    case TargetType::Type2:
      return at + player->transform().forward() * kAheadCells * cell;
    case TargetType::Type3: {
      const glm::vec3 d = at - transform().position();
      const float reach = kRoamCells * cell;
      // Being near on one axis is enough: an enemy 20 cells away in x but 3 in z already roams.
      if (d.x * d.x <= reach * reach || d.z * d.z <= reach * reach) {
        const glm::vec2 c = engine::Random::shared().insideUnitCircle();
        return at + glm::vec3(c.x * reach, 0, c.y * reach);
      }
      return at;
    }
  }
  return at;
}

void TeskAIController::GetMovementDirection() {
  GroundCollider* standing = standingMarker();
  if (!standing) {
    horizontal = 0;
    vertical = 0;
    return;
  }
  const glm::vec3 origin = standing->node().transform().position() + glm::vec3(0, PatternSettings::playerYOffset, 0);
  const float cell = PatternSettings::tiledSize;
  glm::ivec2 best(0);
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const glm::ivec2& step : kCandidates) {
    // At a dead end only the way back is left, so the result is (0, 0) and the enemy stands still.
    // With the direction cleared, the next decision may turn back.
    if (horizontal != 0 && step.x == -horizontal) continue;
    if (vertical != 0 && step.y == -vertical) continue;
    const glm::vec3 candidate = origin + glm::vec3(static_cast<float>(step.x) * cell, 0, static_cast<float>(step.y) * cell);
    if (!acceptsCandidate(origin, candidate)) continue;
    const glm::vec3 away = candidate - targetPosition;
    const float distance = glm::dot(away, away);
    // The strict comparison lets the earlier candidate win a tie.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = step;
    }
  }
  horizontal = flipHorizontalInput ? -best.x : best.x;
  vertical = flipVerticalInput ? -best.y : best.y;
}

bool TeskAIController::acceptsCandidate(const glm::vec3& origin, const glm::vec3& candidate) {
  if (barrierBetween(origin + barrierOffset, candidate + barrierOffset, nullptr)) return false;
  // Moving platforms and cells claimed by another character are ruled out here, before any step
  // starts.
  const GroundCollider* marker = probeGround(candidate);
  return marker && !marker->occupied && marker->node().tag != kTagMovingPlatform;
}

}  // namespace Tesk
