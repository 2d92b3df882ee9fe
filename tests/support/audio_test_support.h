#pragma once
// Sound fixtures for the engine's and the framework's audio tests: WAV files of silence written
// on the spot, clips made in memory, and an output that records what the audio system tells it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"

namespace audio_test {

// A 16-bit PCM WAV file of `frames` silent frames.
inline void writeWav(const std::filesystem::path& file, std::uint32_t sampleRate, std::uint16_t channels,
                     std::uint32_t frames) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * 2);
  const std::uint32_t dataSize = frames * blockAlign;
  out.write("RIFF", 4);
  u32(36 + dataSize);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(channels);
  u32(sampleRate);
  u32(sampleRate * blockAlign);
  u16(blockAlign);
  u16(16);
  out.write("data", 4);
  u32(dataSize);
  out << std::string(dataSize, '\0');
}

inline std::shared_ptr<const engine::AudioClip> clipOf(float seconds, std::string path = "memory.wav") {
  return std::make_shared<const engine::AudioClip>(engine::AudioClip{std::move(path), seconds});
}

class RecordingOutput final : public engine::AudioOutput {
 public:
  struct Update {
    float gain = 0;
    float pitch = 0;
  };

  void start(const engine::Voice& voice) override {
    started.push_back(voice);
    playing[voice.id] = {voice.gain, voice.pitch};
  }
  void update(engine::VoiceId voice, float gain, float pitch) override {
    ++updates;
    playing[voice] = {gain, pitch};
  }
  void stop(engine::VoiceId voice) override {
    stopped.push_back(voice);
    playing.erase(voice);
  }

  std::vector<engine::Voice> started;
  std::vector<engine::VoiceId> stopped;
  std::map<engine::VoiceId, Update> playing;  // the latest gain and pitch of each live voice
  int updates = 0;
};

}  // namespace audio_test
