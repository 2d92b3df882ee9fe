/*
 * Toggles a spike part between two local heights on a repeating timer. Start finds the parts,
 * snaps the spike to its starting height and schedules SetSpikeState, which flips spikeUp, starts
 * a Move coroutine and plays the matching clip. spikeUp therefore names the height being headed
 * for, even while the part is still travelling.
 */
#include "games/tiles/spikes.h"

#include <cmath>

#include "engine/audio/audio_source.h"

namespace Tesk {

void Spikes::Reflect(engine::Reflection<Spikes>& r) {
  r.inherit<LevelTiles>()
      .field("phaseTime", &Spikes::phaseTime)
      .field("spikeUpY", &Spikes::spikeUpY)
      .field("spikeDownY", &Spikes::spikeDownY)
      .field("spikeMoveUpSpeed", &Spikes::spikeMoveUpSpeed)
      .field("spikeMoveDownSpeed", &Spikes::spikeMoveDownSpeed)
      .field("spikeUp", &Spikes::spikeUp)
      .field("spikeUpClip", &Spikes::spikeUpClip)
      .field("spikeDownClip", &Spikes::spikeDownClip)
      .operation("SetSpikeState", &Spikes::SetSpikeState);
}

void Spikes::Initialize() {
  LevelTiles::Initialize();
  spike = findPart("Spikes", false);
  engine::Node* speaker = findPart("AudioSource", false);
  myAudio = speaker ? speaker->getComponent<engine::AudioSource>() : nullptr;
  InspectorUpdate();
}

void Spikes::InspectorUpdate() {
  if (engine::Node* part = spike.get()) part->transform().localPosition = {0, spikeUp ? spikeUpY : spikeDownY, 0};
}

void Spikes::Start() {
  Initialize();
  invokeRepeating("SetSpikeState", phaseTime, phaseTime);
}

void Spikes::SetSpikeState() {
  const bool lowering = spikeUp;
  spikeUp = !lowering;
  // A move still under way is stopped first, or two coroutines would pull the same height in
  // opposite directions.
  stopCoroutine(moving_);
  moving_ = startCoroutine(lowering ? Move(spikeDownY, spikeMoveDownSpeed) : Move(spikeUpY, spikeMoveUpSpeed));
  const auto& clip = lowering ? spikeDownClip : spikeUpClip;
  if (clip && myAudio) myAudio->PlayOneShot(clip);
}

engine::Task Spikes::Move(float targetY, float speed) {
  for (;;) {
    engine::Node* part = spike.get();
    if (!part) co_return;
    float& y = part->transform().localPosition.y;
    if (y == targetY) co_return;
    const float reach = speed * time().deltaTime;
    // At 15 units per second and a 0.02 s frame, reach is 0.3, so from 1.9 the part lands on
    // exactly 2 and the equality test above ends the task.
    y = std::abs(targetY - y) <= reach ? targetY : y + (targetY > y ? reach : -reach);
    co_await engine::NextFrame{};
  }
}

}  // namespace Tesk
