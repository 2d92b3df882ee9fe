#pragma once
// Whole-file reading and crash-safe writing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes, or nothing when it cannot be opened or read; `error` gets the reason.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error = nullptr);

// Writes `bytes` to a temporary file in the same folder ("<path>.tmp"), flushes it to disk and
// renames it over `path`, so that a crash or a full disk leaves either the old file or the new
// one, never a damaged one. Creates missing parent folders. Returns false (and the reason in
// `error`) on failure, in which case the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Readies the folder of `path` for writeFileAtomically at the start of a run: creates missing
// parent folders, then creates and removes the temporary file, which also clears one that a
// killed write left behind. False (and the reason in `error`) when no file can be created there:
// a file in a folder's place, no permission, a read-only disk.
bool prepareAtomicWrite(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
