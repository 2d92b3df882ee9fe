#pragma once
// Short clips decoded whole into OpenAL buffers, one buffer per file, shared by every voice that
// plays it. Destroy the cache while its context is current and after the sources using it.
#include <filesystem>
#include <map>
#include <string>

#include <AL/al.h>

namespace engine {

class OpenAlBufferCache {
 public:
  OpenAlBufferCache() = default;
  ~OpenAlBufferCache();
  OpenAlBufferCache(const OpenAlBufferCache&) = delete;
  OpenAlBufferCache& operator=(const OpenAlBufferCache&) = delete;

  // The buffer holding `file`, decoded on first use; 0, with `error` saying why, when the file
  // cannot be decoded or is empty.
  ALuint bufferFor(const std::filesystem::path& file, std::string& error);

 private:
  std::map<std::string, ALuint, std::less<>> buffers_;  // by normalized file path
};

// AL_FORMAT_MONO16 or AL_FORMAT_STEREO16.
ALenum pcm16Format(int channels);

}  // namespace engine
