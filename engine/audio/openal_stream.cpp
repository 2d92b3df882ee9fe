/*
 * Keeps one AL source supplied with short decoded chunks, so that a long clip plays without being
 * held whole. The constructor fills the buffers and starts the source; refill() then takes back
 * those that have played and sends them through queue() again. queue() pulls PCM from the decoder
 * and, for a looping clip, carries on from the start within the same chunk.
 */
#include "engine/audio/openal_stream.h"

#include <cmath>

#include "engine/audio/openal_buffers.h"

namespace engine {

OpenAlStream::OpenAlStream(ALuint source, std::unique_ptr<SoundDecoder> decoder, float offset, bool loop)
    : source_(source), decoder_(std::move(decoder)), loop_(loop) {
  // Turns seconds into a frame number: 1.5 s at 44100 Hz is frame 66150.
  decoder_->seek(static_cast<std::int64_t>(std::floor(offset * static_cast<float>(decoder_->sampleRate()))));
  alGenBuffers(kBuffers, buffers_.data());
  for (ALuint buffer : buffers_)
    if (!queue(buffer)) break;
  alSourcePlay(source_);
}

OpenAlStream::~OpenAlStream() {
  // AL does not let buffers be detached from a playing source or deleted while still queued, hence
  // stop, detach, delete.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);  // unqueues everything, played or not
  alDeleteBuffers(kBuffers, buffers_.data());
}

void OpenAlStream::refill() {
  ALint played = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
  for (; played > 0; --played) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    queue(buffer);
  }
  ALint state = 0, queued = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  // A source that ran dry stays stopped even after new buffers are queued, so it has to be played
  // again. With nothing queued the clip is over.
  if (state == AL_STOPPED && queued > 0) alSourcePlay(source_);
}

bool OpenAlStream::queue(ALuint buffer) {
  const auto chunk = static_cast<std::int64_t>(kBufferSeconds * static_cast<float>(decoder_->sampleRate()));
  const auto channels = static_cast<std::size_t>(decoder_->channels());
  pcm_.clear();
  bool rewound = false;
  // Sizes are counted in frames, not samples. At 44100 Hz a chunk is 11025 frames; if a looping
  // clip has 3000 left, they are read first, the next read gives 0 and rewinds, and 8025 more come
  // from the start, so the loop has no gap.
  while (static_cast<std::int64_t>(pcm_.size() / channels) < chunk) {
    const std::int64_t missing = chunk - static_cast<std::int64_t>(pcm_.size() / channels);
    if (decoder_->read(missing, pcm_) > 0) {
      rewound = false;
      continue;
    }
    if (!loop_ || rewound) break;  // a file that gives nothing even from its start never fills
    decoder_->seek(0);
    rewound = true;
  }
  if (pcm_.empty()) return false;
  alBufferData(buffer, pcm16Format(decoder_->channels()), pcm_.data(),
               static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)), decoder_->sampleRate());
  alSourceQueueBuffers(source_, 1, &buffer);
  return true;
}

}  // namespace engine
