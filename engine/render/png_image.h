#pragma once
// PNG files in and out, through libpng. Reading is hardened for untrusted files: the size is
// checked before any pixel memory is taken, and every failure is one error line, never a crash.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// RGBA pixels, 4 bytes each, the top row first.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

constexpr int kMaxImageSide = 8192;  // pixels; larger pictures are refused

// Any PNG (palette, grey, 16-bit, interlaced...) as 8-bit RGBA; nullopt, with one error line
// naming the file and the reason, when it cannot be read or is larger than kMaxImageSide.
std::optional<Bitmap> readPng(const std::filesystem::path& path);

// Writes `rgba` (width x height pixels, top row first) as an RGBA PNG; false, with one error
// line, when the sizes disagree or the file cannot be written.
bool writePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace engine
