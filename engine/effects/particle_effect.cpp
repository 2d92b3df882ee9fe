/*
 * Throws bursts of pieces from a pool of child nodes and animates them frame by frame. Play grows
 * the pool through warm, then sends each entry to launch or park; Update moves the flying ones and
 * parks those whose age reaches the lifetime. The count in alive_ must match the flying flags,
 * because Update returns at once when it is zero: launch raises it and park lowers it. Parked
 * pieces stay in the pool for the next Play.
 */
#include "engine/effects/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

namespace engine {

namespace {

Random& effectRandom() {
  static Random random;
  return random;
}

Color mixColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A unit direction at most `coneDegrees` from +y, spread evenly over that cap of the sphere.
glm::vec3 directionInCone(float coneDegrees, Random& random) {
  // The area of a spherical cap grows with its height, so an even draw of the cosine spreads
  // directions evenly; an even draw of the angle would crowd them round the axis. At 60 degrees
  // the cosine runs from 0.5 to 1, at 180 from -1 to 1.
  const float cosLimit = std::cos(glm::radians(std::clamp(coneDegrees, 0.0f, 180.0f)));
  const float cosTheta = random.range(cosLimit, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = random.range(0.0f, 2 * std::numbers::pi_v<float>);
  return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

}  // namespace

void ParticleEffect::Reflect(Reflection<ParticleEffect>& r) {
  r.field("mesh", &ParticleEffect::mesh)
      .field("material", &ParticleEffect::material)
      .field("count", &ParticleEffect::count)
      .field("startLifetime", &ParticleEffect::startLifetime)
      .field("startSpeed", &ParticleEffect::startSpeed)
      .field("speedVariation", &ParticleEffect::speedVariation)
      .field("gravity", &ParticleEffect::gravity)
      .field("coneAngle", &ParticleEffect::coneAngle)
      .field("spin", &ParticleEffect::spin)
      .field("startSize", &ParticleEffect::startSize)
      .field("endSize", &ParticleEffect::endSize)
      .field("startColor", &ParticleEffect::startColor)
      .field("endColor", &ParticleEffect::endColor)
      .field("playAutomatically", &ParticleEffect::playAutomatically)
      .operation("Play", &ParticleEffect::Play)
      .operation("Stop", &ParticleEffect::Stop);
}

int ParticleEffect::burstSize() const {
  if (count >= 0 && count <= kMaxCount) return count;
  log::error(describe() + ": count " + std::to_string(count) + " lies outside 0.." + std::to_string(kMaxCount) +
             "; the burst uses " + std::to_string(std::clamp(count, 0, kMaxCount)));
  return std::clamp(count, 0, kMaxCount);
}

// Entries whose node or renderer is gone leave first, so that a pool emptied this way can adopt
// children before new ones are made. The pool never shrinks to fit: asking for 5 with 12 present
// keeps 12.
void ParticleEffect::warm(int wanted) {
  std::erase_if(pieces_, [](const Piece& piece) { return !piece.node || !piece.renderer; });
  if (pieces_.empty()) adoptCopiedPieces();
  while (static_cast<int>(pieces_.size()) < wanted) {
    Node* pieceNode = world()->createNode(kPieceName, &node());
    Piece piece{pieceNode, pieceNode->addComponent<MeshRenderer>()};
    pieceNode->setActive(false);
    pieces_.push_back(piece);
  }
}

// A child counts as a piece by its name and MeshRenderer alone. The new entry's flying flag is
// false, so park hides the node without touching alive_.
void ParticleEffect::adoptCopiedPieces() {
  for (std::size_t i = 0; i < node().childCount(); ++i) {
    Node* child = node().child(i);
    auto* renderer = child->getComponent<MeshRenderer>();
    if (child->name() != kPieceName || !renderer) continue;
    Piece piece{child, renderer};
    park(piece);
    pieces_.push_back(piece);
  }
}

void ParticleEffect::Play() {
  if (!world() || !isActiveAndEnabled()) {
    log::error(describe() + ".Play: the effect is not active in a world; nothing is thrown");
    return;
  }
  for (float value : {startLifetime, startSpeed, speedVariation, gravity, coneAngle, spin, startSize, endSize}) {
    if (std::isfinite(value)) continue;
    log::error(describe() + ".Play: a NaN or infinite setting; nothing is thrown");
    return;
  }
  const int wanted = burstSize();
  warm(wanted);
  // With the flags left set, park would take alive_ below zero: after count drops from 12 to 5,
  // entries 5 to 11 go to park.
  for (Piece& piece : pieces_) piece.flying = false;  // all start over, counted afresh
  alive_ = 0;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    if (static_cast<int>(i) < wanted) {
      launch(pieces_[i]);
    } else {
      park(pieces_[i]);
    }
  }
}

void ParticleEffect::launch(Piece& piece) {
  Random& random = effectRandom();
  const float variation = std::clamp(speedVariation, 0.0f, 1.0f);
  // With startSpeed 4 and speedVariation 0.5, a draw of 0 gives 4 m/s and a draw of 1 gives 2.
  const float speed = startSpeed * (1 - variation * random.value());
  piece.velocity = directionInCone(coneAngle, random) * speed;
  piece.spinAxis = directionInCone(180, random);
  piece.spinSpeed = glm::radians(spin) * random.value();
  piece.age = 0;
  piece.flying = true;
  ++alive_;
  Node& pieceNode = *piece.node;
  pieceNode.transform().localPosition = glm::vec3(0);
  pieceNode.transform().localRotation = glm::quat(1, 0, 0, 0);
  MeshRenderer& renderer = *piece.renderer;
  renderer.mesh = mesh;
  renderer.material = material;
  // Must follow the material assignment, which overwrites the life colour.
  show(piece, 0);
  pieceNode.setActive(true);
}

void ParticleEffect::park(Piece& piece) {
  if (piece.flying) --alive_;
  piece.flying = false;
  if (Node* pieceNode = piece.node.get()) pieceNode->setActive(false);
}

void ParticleEffect::show(Piece& piece, float life) {
  piece.node->transform().localScale = glm::vec3(startSize + (endSize - startSize) * life);
  piece.renderer->material.color = mixColor(startColor, endColor, life);
}

void ParticleEffect::Stop() {
  for (Piece& piece : pieces_) park(piece);
  alive_ = 0;
}

// Adopting even when nothing plays hides pieces that were copied in mid-flight.
void ParticleEffect::OnEnable() {
  if (pieces_.empty()) adoptCopiedPieces();
  if (playAutomatically) Play();
}

void ParticleEffect::OnDisable() { Stop(); }

void ParticleEffect::Update() {
  if (alive_ == 0) return;
  const float dt = time().deltaTime;
  const float lifetime = std::max(startLifetime, 0.0f);
  // Gravity pulls along world -y whatever the node's turn.
  const glm::vec3 pull = glm::inverse(transform().rotation()) * glm::vec3(0, -gravity, 0);
  for (Piece& piece : pieces_) {
    if (!piece.flying) continue;
    if (!piece.node || !piece.renderer) {
      park(piece);
      continue;
    }
    piece.age += dt;
    // Comes before the division by lifetime below: a lifetime of 0 parks the piece here, so
    // nothing divides by zero and life stays below 1.
    if (piece.age >= lifetime) {
      park(piece);
      continue;
    }
    // Velocity changes before position, so a piece at rest under gravity 9.81 with a step of 0.1 s
    // gains 0.981 m/s and falls 0.0981 m in that same step.
    piece.velocity += pull * dt;
    Transform& moved = piece.node->transform();
    moved.localPosition += piece.velocity * dt;
    if (piece.spinSpeed != 0) moved.localRotation = glm::angleAxis(piece.spinSpeed * dt, piece.spinAxis) * moved.localRotation;
    show(piece, piece.age / lifetime);
  }
}

}  // namespace engine
