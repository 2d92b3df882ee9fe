#pragma once
// Sound files (WAV, Ogg Vorbis, anything libsndfile reads) as 16-bit PCM, read whole or a chunk
// at a time, for the OpenAL output.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sndfile.h>

namespace engine {

class SoundDecoder {
 public:
  // nullptr, with `error` saying why, when the file cannot be read or has more than two channels.
  static std::unique_ptr<SoundDecoder> open(const std::filesystem::path& file, std::string& error);
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  int channels() const { return info_.channels; }           // 1 or 2
  int sampleRate() const { return info_.samplerate; }       // frames per second
  std::int64_t frames() const { return info_.frames; }      // in the whole file

  // Appends up to `frames` frames (samples interleaved) from the read position to `out`;
  // answers how many it appended, 0 at the end of the file.
  std::int64_t read(std::int64_t frames, std::vector<std::int16_t>& out);
  // Moves the read position to `frame`, clamped to the file.
  void seek(std::int64_t frame);

 private:
  SoundDecoder(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {}

  SNDFILE* file_;
  SF_INFO info_;
};

}  // namespace engine
