#pragma once
// The track designer's builder: appends fixed track pieces on request. A track is built by
// StartRoad(), any sequence of piece operations, then FinishLine(); each piece joins child 0 of
// the piece before it.
#include <cstddef>
#include <vector>

#include "engine/component.h"
#include "engine/reflection.h"

class Level : public engine::Component {
 public:
  // Piece templates: 0 plain road, 1 crusher, 2 roller, 3 water, 4 rotator, 5 laser.
  std::vector<engine::Ref<engine::Node>> Tracks;
  engine::Ref<engine::Node> StartBlock;
  engine::Ref<engine::Node> EndTrack;

  void StartRoad();
  void blank() { append(0); }
  void Crusher() { append(1); }
  void Roller() { append(2); }
  void Water() { append(3); }
  void Rotator() { append(4); }
  void Laser() { append(5); }
  void FinishLine();

  // Where the next piece goes; empty before StartRoad().
  engine::Node* startLine() const { return StartLine.get(); }

  static void Reflect(engine::Reflection<Level>& r);

 private:
  void append(std::size_t kind);
  void appendPiece(const engine::Ref<engine::Node>& piece);

  engine::Ref<engine::Node> StartLine;
};
