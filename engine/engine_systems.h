#pragma once
// The engine services a running game needs beside the world itself: input, UI pointer events,
// tweens and audio, joined to the world in the order the frame needs them (input before the UI
// events that read it). The runner and framework tests create one right after the world and
// destroy it before the world.
#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/ui_event_system.h"

namespace engine {

class World;

class EngineSystems {
 public:
  // `output` renders the sound (not owned); nullptr: silence.
  explicit EngineSystems(World& world, AudioOutput* output = nullptr);
  ~EngineSystems();
  EngineSystems(const EngineSystems&) = delete;
  EngineSystems& operator=(const EngineSystems&) = delete;

  UiEventSystem& uiEvents() { return uiEvents_; }
  AudioSystem& audio() { return *audio_; }

 private:
  World& world_;
  NullAudioOutput silence_;
  UiEventSystem uiEvents_;
  std::unique_ptr<AudioSystem> audio_;
};

}  // namespace engine
