#pragma once
// The promotion pictures kept on disk: one file per picture, named by the last segment of its
// address, in the folder "spread" of the persistent data folder (so that no picture name can
// stand for the save file or the stored settings). Names come from the network: a name that
// could leave the folder or is not a plain file name is never written or read.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace engine {
struct Sprite;
}

namespace KeltoKit::Spread {

inline constexpr std::size_t kMaxCacheNameBytes = 255;

// A plain file name: not empty, ".", or "..", at most kMaxCacheNameBytes bytes, and without
// "/", "\", NUL or any other control character.
bool IsSafeCacheName(std::string_view name);

// The cache file of `name`, or nothing (with a warning naming it) for a name that is not safe.
std::optional<std::filesystem::path> CachePath(std::string_view name);

// A file of that name is in the cache (never for a name that is not safe).
bool IsCached(std::string_view name);

// Keeps `bytes` as the picture `name` when they are a PNG or JPEG picture, replacing a file of
// that name; anything else is refused with one log line and the cache is left as it was.
bool CachePicture(std::string_view name, std::span<const std::uint8_t> bytes);

// The cached picture decoded anew into a sprite with its pixels, or nullptr when it is not
// cached (silently: its download may be on the way) or does not decode (one error line).
std::shared_ptr<const engine::Sprite> LoadCachedPicture(std::string_view name);

}  // namespace KeltoKit::Spread
