/*
 * Turns sound files into shared clip records that hold a path and a length, not samples. The
 * logging loader and the field codec both go through readAudioClip, which answers from a cache of
 * weak references or opens the file. They differ in how a failure is reported: one logs it and
 * returns null, the other fails the load.
 */
#include "engine/audio/audio_clip.h"

#include <map>

#include <sndfile.h>

#include "engine/log.h"
#include "engine/reflection_json.h"
#include "engine/resources.h"

namespace engine {

namespace {

// Clips by file, shared while held: a scene with many sources of one clip reads the file once.
std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>>& clipCache() {
  static std::map<std::string, std::weak_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}

}  // namespace

namespace detail {

std::shared_ptr<const AudioClip> readAudioClip(const std::filesystem::path& file, std::string_view assetPath,
                                               std::string& reason) {
  // Purely textual normalization: "a/../b.wav" and "b.wav" share one entry, but symbolic links are
  // not resolved.
  std::string key = file.lexically_normal().string();
  auto& cache = clipCache();
  // An entry whose clip has died fails the lock and falls through to a fresh read, which
  // overwrites it. A hit returns the clip with the asset path of the caller that first read it.
  if (auto it = cache.find(key); it != cache.end())
    if (auto clip = it->second.lock()) return clip;

  // The error_code overload does not throw, so a path that cannot be examined is also reported as
  // missing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    reason = "no such file";
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
  if (!sound) {
    reason = std::string("not a readable sound: ") + sf_strerror(nullptr);
    return nullptr;
  }
  // Opening has already filled in info, so the handle is closed before the checks and no later
  // return can leak it.
  sf_close(sound);
  if (info.samplerate <= 0 || info.frames < 0) {
    reason = "the sound has no sample rate";
    return nullptr;
  }
  // Frames count once for all channels: 66150 frames at 44100 per second give 1.5 seconds.
  auto clip = std::make_shared<const AudioClip>(
      AudioClip{std::string(assetPath), static_cast<float>(static_cast<double>(info.frames) / info.samplerate)});
  cache[key] = clip;
  return clip;
}

}  // namespace detail

std::shared_ptr<const AudioClip> loadAudioClip(Resources& resources, std::string_view assetPath) {
  std::string reason;
  auto clip = detail::readAudioClip(resources.fullPath(assetPath), assetPath, reason);
  if (!clip) log::error(std::string(assetPath) + ": " + reason + " (assets folder " + resources.root().string() + ")");
  return clip;
}

void FieldCodec<std::shared_ptr<const AudioClip>>::read(std::shared_ptr<const AudioClip>& value, const Json& json,
                                                        LoadContext& context) {
  if (json.is_null()) {
    value.reset();
    return;
  }
  if (!json.is_string()) context.fail("expected a clip path, found " + jsonTypeName(json));
  std::string path = context.checkAssetFile(json.get<std::string>());
  std::string reason;
  auto clip = detail::readAudioClip(context.assetFilePath(path), path, reason);
  if (!clip) context.fail("clip \"" + path + "\": " + reason);
  value = std::move(clip);
}

void FieldCodec<std::shared_ptr<const AudioClip>>::write(const std::shared_ptr<const AudioClip>& value,
                                                         OrderedJson& out) {
  if (value) {
    out = value->path;
  } else {
    out = nullptr;
  }
}

}  // namespace engine
