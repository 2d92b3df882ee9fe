/*
 * Stores downloaded pictures as files and decodes them again on request. Each path into the folder
 * first passes IsSafeCacheName, since the names come from outside. CachePicture takes the bytes
 * through a signature check, a temporary file and a full decode before the final name is touched;
 * LoadCachedPicture then reads that file afresh on each call and keeps no decoded copy. File
 * system failures are reported through error codes and return values.
 */
#include "kelto/spread/picture_cache.h"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/render/picture_file.h"
#include "engine/sprite.h"

namespace KeltoKit::Spread {
namespace {

constexpr const char* kCacheFolder = "spread";

// Makes a name fit for one log line: control characters become question marks, so a name of a,
// newline, b is logged as "a?b".
std::string quoted(std::string_view name) {
  std::string text;
  for (char c : name) {
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
    // letters outside ASCII would count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) text += '?';
    else text += c;
  }
  return "\"" + text + "\"";
}

std::filesystem::path cacheFolder() { return engine::persistentDataPath() / kCacheFolder; }

bool writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered; a failure there, or in opening or writing, leaves the
  // stream in a failed state, which the result reports.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

bool IsSafeCacheName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > kMaxCacheNameBytes) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

std::optional<std::filesystem::path> CachePath(std::string_view name) {
  if (!IsSafeCacheName(name)) {
    // At most the first 64 bytes are logged, as a refused name can be of any length.
    engine::log::warning("spread: picture name " + quoted(name.substr(0, 64)) +
                         " is not a plain file name; it is neither cached nor read");
    return std::nullopt;
  }
  return cacheFolder() / std::string(name);
}

// Silent for a name that is not safe: its download already said so.
bool IsCached(std::string_view name) {
  // The error code overload does not throw; a file that cannot be examined counts as not cached.
  std::error_code ec;
  return IsSafeCacheName(name) && std::filesystem::is_regular_file(cacheFolder() / std::string(name), ec);
}

// Written beside the final name and checked there, then renamed over it, so a picture that is
// half written or not a picture never takes a cached file's place.
bool CachePicture(std::string_view name, std::span<const std::uint8_t> bytes) {
  std::optional<std::filesystem::path> path = CachePath(name);
  if (!path) return false;
  // A cheap look at the bytes before anything is written to disk; the full decode comes later.
  if (!engine::hasPictureSignature(bytes)) {
    engine::log::warning("spread: the download of " + quoted(name) + " is not a PNG or JPEG picture; not cached");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  // A hidden name of at most kMaxCacheNameBytes bytes too.
  const std::string partName = "." + std::string(name.substr(0, kMaxCacheNameBytes - 6)) + ".part";
  // The part name fits the limit as well: a 255 byte name is cut to 249, and the dot and ".part"
  // add 6, which makes 255 again.
  std::filesystem::path incoming = path->parent_path() / partName;
  // An existing folder is no error for create_directories, so ec is set only when the folder could
  // not be made.
  if (ec || !writeFile(incoming, bytes)) {
    engine::log::error("spread: cannot write picture " + quoted(name) + " to " + path->parent_path().string());
    std::filesystem::remove(incoming, ec);
    return false;
  }
  if (!engine::readPicture(incoming)) {  // logs why
    std::filesystem::remove(incoming, ec);
    return false;
  }
  // Both names lie in the same folder, so this is a plain rename that replaces an older picture
  // without copying bytes.
  std::filesystem::rename(incoming, *path, ec);
  if (ec) {
    // Logged before the cleanup, because remove reuses ec and would overwrite the reason.
    engine::log::error("spread: cannot keep picture " + quoted(name) + ": " + ec.message());
    std::filesystem::remove(incoming, ec);
    return false;
  }
  return true;
}

std::shared_ptr<const engine::Sprite> LoadCachedPicture(std::string_view name) {
  if (!IsCached(name)) return nullptr;
  // The file can still fail to decode although it was checked when stored, for instance if it was
  // changed on disk since.
  std::optional<engine::Bitmap> pixels = engine::readPicture(cacheFolder() / std::string(name));
  if (!pixels) return nullptr;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->path = std::string(kCacheFolder) + "/" + std::string(name);
  sprite->pixels = std::make_shared<const engine::Bitmap>(std::move(*pixels));
  return sprite;
}

}  // namespace KeltoKit::Spread
