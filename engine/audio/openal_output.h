#pragma once
// The sound output on OpenAL Soft: one AL source per voice, with the voice's gain (source
// volume, mixer and master volume already applied) and pitch. Short clips are decoded whole once
// per file and shared; clips longer than kStreamAboveSeconds are streamed a chunk at a time.
// Create it before the EngineSystems that play through it, destroy it after them; one at a time,
// since it makes its AL context the current one.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_output.h"

namespace engine {

class OpenAlBufferCache;
class OpenAlStream;

struct OpenAlSettings {
  std::filesystem::path assetsRoot{};  // clips' asset paths are read below it
  std::string deviceName{};             // empty: the system's default device
};

class OpenAlOutput final : public AudioOutput {
 public:
  static constexpr float kStreamAboveSeconds = 10;

  // Opens the device quietly: unless ALSOFT_LOGLEVEL is set, OpenAL's log is turned off and the
  // sound library's complaints on a machine without a sound card are hidden. nullptr, with
  // `error` saying why, when the device or its context does not open.
  static std::unique_ptr<OpenAlOutput> open(OpenAlSettings settings, std::string& error);
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  // A clip that cannot be played logs one warning the first time and stays silent after.
  void start(const Voice& voice) override;
  // Also refills a streamed voice's buffers, so it relies on being called every frame.
  void update(VoiceId voice, float gain, float pitch) override;
  void stop(VoiceId voice) override;

  // The AL source rendering `voice`; 0 when none does (ended, or it could not start).
  unsigned sourceOf(VoiceId voice) const;

 private:
  struct Device;  // the AL device and its context
  struct Playing {
    unsigned source = 0;
    std::unique_ptr<OpenAlStream> stream;  // null for a clip held whole in a shared buffer
  };

  OpenAlOutput(OpenAlSettings settings, std::unique_ptr<Device> device);
  bool play(Playing& playing, const Voice& voice, std::string& error);
  void release(Playing& playing);

  OpenAlSettings settings_;
  std::unique_ptr<Device> device_;               // destroyed last
  std::unique_ptr<OpenAlBufferCache> buffers_;   // outlives every source using its buffers
  std::map<VoiceId, Playing> voices_;
  std::set<std::string, std::less<>> unplayable_;  // clip paths already warned about
  bool warnedNoSource_ = false;
};

// The OpenAL output on the settings' device; the null output, with one warning line, when no
// device opens.
std::unique_ptr<AudioOutput> openAudioOutput(OpenAlSettings settings);

}  // namespace engine
