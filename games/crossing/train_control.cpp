/*
 * Handles a collision by the tag on the other collider's node: the player's tag ends the game
 * through the shared GameManager, the computer car's tag disables its AIcontrol, and other tags
 * are ignored.
 */
#include "games/crossing/train_control.h"

#include "engine/physics/collision.h"
#include "games/crossing/ai_control.h"
#include "games/crossing/crossing_tags.h"
#include "games/crossing/game_manager.h"
#include "games/crossing/required_body.h"

void TrainControl::Start() {
  if (!requireBody(*this, "the obstacle harms nothing")) setEnabled(false);
}

void TrainControl::OnCollisionEnter(const engine::Collision& collision) {
  engine::Collider* other = collision.collider.get();
  if (!other) return;
  const std::string& tag = other->node().tag;
  if (tag == crossing_tags::kPlayer) {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    // Without contact points the other collider's position stands in, since front() needs a
    // non-empty list.
    manager->GameOver(collision.contacts.empty() ? other->transform().position() : collision.contacts.front().point);
  } else if (tag == crossing_tags::kAI) {
    if (auto* driver = other->node().getComponent<AIcontrol>()) driver->setEnabled(false);
  }
}
