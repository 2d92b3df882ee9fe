#pragma once
// Picture files whose format is not known in advance (downloaded ones): PNG or JPEG, told apart
// by their first bytes, never by the file name.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/render/png_image.h"

namespace engine {

constexpr std::uintmax_t kMaxPictureFileBytes = 32u << 20;  // larger files are refused unread

// The bytes begin like a PNG or a JPEG picture (whether the rest decodes is another matter).
bool hasPictureSignature(std::span<const std::uint8_t> bytes);

// The picture as 8-bit RGBA; nullopt, with one error line naming the file and the reason, when
// it is missing, neither PNG nor JPEG, damaged, or too large.
std::optional<Bitmap> readPicture(const std::filesystem::path& path);

}  // namespace engine
