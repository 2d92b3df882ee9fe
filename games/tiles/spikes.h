#pragma once
// Spikes that rise and fall every phaseTime seconds. The spike part carries a collider tagged
// "DungeonWeapon", so a character it reaches is hurt (the characters test that themselves).
//
// The rise and fall sounds are the tile's own clips: the tile game has no shared sound list.
#include <memory>

#include "engine/object.h"
#include "engine/task.h"
#include "games/tiles/level_tiles.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Tesk {

class Spikes : public LevelTiles {
 public:
  float phaseTime = 2;            // seconds between toggles
  float spikeUpY = 2;             // local heights of the spike part
  float spikeDownY = 0;
  float spikeMoveUpSpeed = 15;    // units per second
  float spikeMoveDownSpeed = 10;
  bool spikeUp = false;
  engine::Ref<engine::Node> spike;               // the "Spikes" part
  engine::Ref<engine::AudioSource> myAudio;      // on the "AudioSource" part
  std::shared_ptr<const engine::AudioClip> spikeUpClip;
  std::shared_ptr<const engine::AudioClip> spikeDownClip;

  void Initialize() override;
  void InspectorUpdate() override;
  void Start() override;
  // Raises lowered spikes and lowers raised ones.
  void SetSpikeState();

  static void Reflect(engine::Reflection<Spikes>& r);

 private:
  engine::Task Move(float targetY, float speed);
  engine::CoroutineId moving_ = 0;
};

}  // namespace Tesk
