/*
 * Copies a track piece template into the owner's world and finds the child of a placed piece where
 * the next one joins. Both functions keep no state and answer a missing reference or child with an
 * error line and nullptr, so a caller must test each result before building on it.
 */
#include "games/crossing/track_pieces.h"

#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"

engine::Node* TrackPieces::place(const engine::Component& owner, const engine::Ref<engine::Node>& piece,
                                 const engine::Ref<engine::Node>& at, const engine::Node& rotation) {
  if (!piece) {
    engine::log::error(owner.describe() + ": a track piece template is missing; no piece is placed");
    return nullptr;
  }
  // Tested after the template, because this message reads the template's name.
  if (!at) {
    engine::log::error(owner.describe() + ": no start line to place \"" + piece->name() + "\" at");
    return nullptr;
  }
  engine::Node* copy = owner.world()->instantiate(*piece);
  copy->transform().setPosition(at->transform().position());
  copy->transform().setRotation(rotation.transform().rotation());
  return copy;
}

engine::Node* TrackPieces::joint(const engine::Component& owner, engine::Node& placed, std::size_t index) {
  if (index < placed.childCount()) return placed.child(index);
  engine::log::error(owner.describe() + ": track piece \"" + placed.name() + "\" has no child " +
                     std::to_string(index) + " to join the next piece to");
  return nullptr;
}
