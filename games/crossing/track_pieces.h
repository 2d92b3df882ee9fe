#pragma once
// Shared by the two track builders: a copy of a piece template placed where the track ends.
#include <cstddef>

#include "engine/node.h"
#include "engine/object.h"

class TrackPieces {
 public:
  // A copy of `piece` at `at`'s world position with `rotation`'s world rotation; nullptr (with
  // an error line naming `owner`) when the template is missing or `at` is not set.
  static engine::Node* place(const engine::Component& owner, const engine::Ref<engine::Node>& piece,
                             const engine::Ref<engine::Node>& at, const engine::Node& rotation);
  // Child `index` of a placed piece, where the next piece joins; nullptr (with an error line)
  // when the piece has no such child.
  static engine::Node* joint(const engine::Component& owner, engine::Node& placed, std::size_t index);
};
