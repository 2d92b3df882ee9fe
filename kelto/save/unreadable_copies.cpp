#include "kelto/save/unreadable_copies.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <vector>

#include "engine/files.h"

namespace KeltoKit::GameSave {
namespace {
namespace fs = std::filesystem;

struct KeptCopy {
  std::uint64_t number = 0;
  fs::path path;
};

std::string copyPrefix(const fs::path& savePath) { return savePath.filename().string() + ".bad-"; }

// The number in a copy's file name; nothing for any other name (the temporary of a copy being
// written, "<name>.bad" of older builds).
std::optional<std::uint64_t> copyNumber(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  std::uint64_t number = 0;
  auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// The copies beside the save, oldest first; nothing when the folder cannot be listed, since a
// new name could then clash with a copy that was not seen.
std::optional<std::vector<KeptCopy>> listCopies(const fs::path& savePath, std::string* error) {
  const fs::path folder = savePath.has_parent_path() ? savePath.parent_path() : fs::path(".");
  const std::string prefix = copyPrefix(savePath);
  std::vector<KeptCopy> copies;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (std::optional<std::uint64_t> number = copyNumber(it->path().filename().string(), prefix))
      copies.push_back({*number, it->path()});
  if (ec) {
    if (error) *error = "cannot list " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  std::sort(copies.begin(), copies.end(),
            [](const KeptCopy& a, const KeptCopy& b) { return a.number < b.number; });
  return copies;
}

bool copyHolds(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && engine::readFile(path) == bytes;
}
}  // namespace

std::optional<fs::path> keepUnreadableCopy(const fs::path& savePath, std::string_view bytes,
                                           std::string* error) {
  std::optional<std::vector<KeptCopy>> copies = listCopies(savePath, error);
  if (!copies) return std::nullopt;
  for (const KeptCopy& copy : *copies)
    if (copyHolds(copy.path, bytes)) return copy.path;

  const std::uint64_t number = copies->empty() ? 1 : copies->back().number + 1;
  fs::path path = savePath;
  path += ".bad-" + std::to_string(number);
  if (!engine::writeFileAtomically(path, bytes, error)) return std::nullopt;

  // An old copy that cannot be removed only takes room; the new one is kept all the same.
  const std::size_t dropped =
      copies->size() >= kKeptUnreadableCopies ? copies->size() - kKeptUnreadableCopies + 1 : 0;
  for (std::size_t i = 0; i < dropped; ++i) {
    std::error_code ignored;
    fs::remove((*copies)[i].path, ignored);
  }
  return path;
}

}  // namespace KeltoKit::GameSave
