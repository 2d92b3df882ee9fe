#pragma once
// A burst of small pieces (a smashed pot's shards, a puff at a death): each piece is a child
// node with a MeshRenderer of a built-in primitive, thrown from the node's origin in a random
// direction within a cone around the node's up axis, pulled down by gravity, and changing colour
// and size over its life until it is parked again.
//
//   {"class": "ParticleEffect", "count": 12, "startLifetime": 0.8, "startSpeed": 5, "spin": 360,
//    "coneAngle": 60, "startColor": "#c8864a", "endColor": "#c8864a00", "startSize": 0.3}
//
// Pieces are made on the first Play and reused by every later one, so a warm effect allocates
// nothing per frame. They move in the node's own frame (gravity is turned into it), so an effect
// that moves carries its pieces along. Draws come from a generator of the effects' own, which
// keeps the program's shared random sequence (boards, enemies) independent of what is shown.
#include <vector>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class MeshRenderer;

class ParticleEffect : public Component {
 public:
  Primitive mesh = Primitive::Cube;
  Material material;           // texture and lighting of the pieces; its colour is the life colour
  int count = 10;              // pieces per burst, 0..kMaxCount
  float startLifetime = 1;     // seconds each piece lives
  float startSpeed = 4;        // m/s of the fastest pieces
  float speedVariation = 0.5f; // share of startSpeed a piece may lack, 0..1, drawn per piece
  float gravity = 9.81f;       // m/s² towards world -y
  float coneAngle = 45;        // degrees between the up axis and the widest throw; 180: all round
  float spin = 0;              // degrees per second a piece tumbles at most, about a random axis
  float startSize = 0.25f;     // edge of a piece in metres at birth ...
  float endSize = 0;           // ... and at the end of its life
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};  // an alpha below 1 fades the pieces out
  bool playAutomatically = true;  // bursts each time the component is enabled

  static constexpr int kMaxCount = 256;

  // Throws every piece from the origin again (a burst in progress starts over).
  void Play();
  // Parks every piece at once.
  void Stop();
  // Whether some piece still flies.
  bool isAlive() const { return alive_ > 0; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(Reflection<ParticleEffect>& r);

 private:
  struct Piece {
    Ref<Node> node;
    Ref<MeshRenderer> renderer;
    glm::vec3 velocity{0};  // m/s in the node's frame
    glm::vec3 spinAxis{0, 1, 0};  // unit length
    float spinSpeed = 0;          // radians per second
    float age = 0;          // seconds
    bool flying = false;
  };

  static constexpr const char* kPieceName = "Piece";

  int burstSize() const;
  void warm(int wanted);
  // A copy of a live effect holds copies of its pieces: they become this effect's pieces instead
  // of staying behind as strays.
  void adoptCopiedPieces();
  void launch(Piece& piece);
  void park(Piece& piece);
  void show(Piece& piece, float life);

  std::vector<Piece> pieces_;
  int alive_ = 0;
};

}  // namespace engine
