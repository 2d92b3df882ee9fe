/*
 * Checks a node for the two parts it needs to act physically and returns the body only when both
 * exist, so a caller needs a single null test.
 */
#include "games/crossing/required_body.h"

#include <string>

#include "engine/log.h"
#include "engine/physics/collider.h"

engine::Rigidbody* requireBody(const engine::Component& owner, const char* inertMeaning) {
  engine::Rigidbody* body = owner.node().getComponent<engine::Rigidbody>();
  const bool hasCollider = owner.node().getComponentInChildren<engine::Collider>(true) != nullptr;
  if (body && hasCollider) return body;
  // When both parts are absent, one message names them together.
  const char* missing = !body ? (hasCollider ? "a Rigidbody" : "a Rigidbody and a collider") : "a collider";
  engine::log::warning(owner.describe() + ": \"" + owner.node().path() + "\" has no " + missing + "; " + inertMeaning);
  return nullptr;
}
