#pragma once
// A long clip decoded a little at a time: a few short buffers queued on one AL source, each
// refilled once it has played, so memory stays small whatever the clip's length.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <AL/al.h>

#include "engine/audio/sound_decoder.h"

namespace engine {

class OpenAlStream {
 public:
  static constexpr int kBuffers = 4;
  static constexpr float kBufferSeconds = 0.25f;  // so a frame may take up to a second

  // Queues the clip from `offset` seconds on `source` and plays it. The source must be unused.
  OpenAlStream(ALuint source, std::unique_ptr<SoundDecoder> decoder, float offset, bool loop);
  // Stops the source and takes its buffers back; delete the source after this.
  ~OpenAlStream();
  OpenAlStream(const OpenAlStream&) = delete;
  OpenAlStream& operator=(const OpenAlStream&) = delete;

  // Decodes into the buffers that have played; call once per frame. Restarts the source when it
  // ran dry during a long frame.
  void refill();

 private:
  // Fills `buffer` with what comes next and queues it; false at the end of a clip that does not
  // loop (the buffer is then left unqueued).
  bool queue(ALuint buffer);

  ALuint source_;
  std::unique_ptr<SoundDecoder> decoder_;
  bool loop_;
  std::array<ALuint, kBuffers> buffers_{};
  std::vector<std::int16_t> pcm_;  // reused for each chunk
};

}  // namespace engine
