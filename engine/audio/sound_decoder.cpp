/*
 * Wraps a libsndfile handle and delivers its audio as interleaved 16-bit samples. open() accepts
 * only files the output can play, after which read() and seek() share the handle's single read
 * position.
 */
#include "engine/audio/sound_decoder.h"

#include <algorithm>

namespace engine {

std::unique_ptr<SoundDecoder> SoundDecoder::open(const std::filesystem::path& file, std::string& error) {
  SF_INFO info{};
  SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
  if (!sound) {
    // Without a handle, sf_strerror gives the reason for the last failed open.
    error = std::string("not a readable sound: ") + sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    // No SoundDecoder owns the handle yet, so it is closed by hand here.
    sf_close(sound);
    error = std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
            " Hz; only mono and stereo sounds play";
    return nullptr;
  }
  // Float sources (Vorbis) may peak above full scale; clip them rather than let them wrap around.
  sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return std::unique_ptr<SoundDecoder>(new SoundDecoder(sound, info));
}

SoundDecoder::~SoundDecoder() { sf_close(file_); }

// Grows `out` for the full request, then cuts it to what arrived. With stereo, 100 samples already
// there and 50 frames asked for, it grows to 200; if 30 frames come, it shrinks to 160. A negative
// count is treated as 0.
std::int64_t SoundDecoder::read(std::int64_t frames, std::vector<std::int16_t>& out) {
  if (frames <= 0) return 0;
  const std::size_t had = out.size();
  out.resize(had + static_cast<std::size_t>(frames * info_.channels));
  const sf_count_t got = sf_readf_short(file_, out.data() + had, frames);
  out.resize(had + static_cast<std::size_t>(std::max<sf_count_t>(got, 0) * info_.channels));
  return std::max<sf_count_t>(got, 0);
}

void SoundDecoder::seek(std::int64_t frame) {
  // The frame count itself is allowed as a position: it is the end of the file, where the next
  // read gives 0.
  sf_seek(file_, std::clamp<std::int64_t>(frame, 0, info_.frames), SEEK_SET);
}

}  // namespace engine
