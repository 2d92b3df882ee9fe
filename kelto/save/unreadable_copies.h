#pragma once
// Copies of save files that could not be loaded, kept beside the save as "<name>.bad-1",
// "<name>.bad-2", ... so that the player's progress can still be recovered by hand after the
// next save has replaced the file. Numbers only grow, so the highest one is the newest copy.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoKit::GameSave {

// Copies kept at most; a new copy beyond this drops the oldest.
inline constexpr std::size_t kKeptUnreadableCopies = 5;

// Keeps `bytes`, the content of the save file at `savePath` that could not be loaded, under the
// next number, and answers the copy's path. A copy already holding these bytes is answered
// instead of writing another one (a run killed before its first save meets the same file again).
// Nothing, with the reason in `error`, when no copy could be written.
std::optional<std::filesystem::path> keepUnreadableCopy(const std::filesystem::path& savePath,
                                                        std::string_view bytes, std::string* error);

}  // namespace KeltoKit::GameSave
