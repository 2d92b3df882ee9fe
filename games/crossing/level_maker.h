#pragma once
// Lays out a random track when it starts: 3 to 8 random pieces from StartLine on, each joining
// child 1 of the piece before it, then the finish piece.
#include <vector>

#include "engine/component.h"
#include "engine/reflection.h"

class LevelMaker : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Node>> Tracks;
  engine::Ref<engine::Node> StartLine;  // where the first piece goes; advanced after each piece
  engine::Ref<engine::Node> EndTrack;

  void Start() override;

  static void Reflect(engine::Reflection<LevelMaker>& r);
};
