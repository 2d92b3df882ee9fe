#pragma once
// Whole-file reading and crash-safe writing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes, or nothing when it cannot be opened or read; `error` gets the reason.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error = nullptr);

// Writes `bytes` to a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so that a crash or a full disk leaves either the old file or the new one, never a
// damaged one. Creates missing parent folders. Returns false (and the reason in `error`) on
// failure, in which case the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace engine
