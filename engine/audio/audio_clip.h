#pragma once
// A sound clip asset, known by its path under the assets folder. The engine only needs its
// length (the play model advances positions against it); a sound backend decodes the file.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflection.h"

namespace engine {

class Resources;

struct AudioClip {
  std::string path;  // asset path
  float length = 0;  // seconds
};

// The clip at `assetPath` (WAV, Ogg Vorbis or any other format libsndfile reads), read once per
// file while some holder keeps it. Logs one error line and answers nullptr when the file is
// missing or not a readable sound.
std::shared_ptr<const AudioClip> loadAudioClip(Resources& resources, std::string_view assetPath);

namespace detail {
// As loadAudioClip, without logging: on failure `reason` says why.
std::shared_ptr<const AudioClip> readAudioClip(const std::filesystem::path& file, std::string_view assetPath,
                                               std::string& reason);
}  // namespace detail

// A clip field is the clip's asset path, or null for none. An unreadable clip fails the load.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
  static void read(std::shared_ptr<const AudioClip>& value, const Json& json, LoadContext& context);
  static void write(const std::shared_ptr<const AudioClip>& value, OrderedJson& out);
  static void copy(std::shared_ptr<const AudioClip>& to, const std::shared_ptr<const AudioClip>& from,
                   const CopyContext&) {
    to = from;
  }
};

}  // namespace engine
