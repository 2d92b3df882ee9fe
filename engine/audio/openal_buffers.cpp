/*
 * Decodes whole sound files to 16-bit samples and uploads each into an OpenAL buffer that lives as
 * long as the cache. Failures are not remembered, so a later request for the same file tries
 * again.
 */
#include "engine/audio/openal_buffers.h"

#include <cstdint>
#include <vector>

#include "engine/audio/sound_decoder.h"

namespace engine {

ALenum pcm16Format(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

OpenAlBufferCache::~OpenAlBufferCache() {
  for (auto& [file, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

ALuint OpenAlBufferCache::bufferFor(const std::filesystem::path& file, std::string& error) {
  std::string key = file.lexically_normal().string();
  if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;

  std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(file, error);
  if (!decoder) return 0;
  std::vector<std::int16_t> pcm;
  decoder->read(decoder->frames(), pcm);
  if (pcm.empty()) {
    error = "the sound has no samples";
    return 0;
  }
  ALuint buffer = 0;
  // Reading the error also clears it, so an older failure is not blamed on this upload.
  alGetError();
  alGenBuffers(1, &buffer);
  // The size is in bytes: 2000 samples make 4000. OpenAL copies them, so pcm may go afterwards.
  alBufferData(buffer, pcm16Format(decoder->channels()), pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), decoder->sampleRate());
  if (ALenum failure = alGetError(); failure != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    error = std::string("the sound device refused the samples: ") + alGetString(failure);
    return 0;
  }
  buffers_.emplace(std::move(key), buffer);
  return buffer;
}

}  // namespace engine
