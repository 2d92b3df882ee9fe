#pragma once
// JPEG pictures in, through libjpeg-turbo. Hardened like the PNG reader: the size is checked
// before any pixel memory is taken, and a damaged or truncated file is one error line, never a
// crash or a half-filled picture.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/render/png_image.h"

namespace engine {

// A baseline or progressive JPEG (grey, RGB, YCbCr, CMYK) as opaque 8-bit RGBA; nullopt, with one
// error line naming `name` and the reason, when it cannot be decoded or is larger than
// kMaxImageSide.
std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, std::string_view name);

}  // namespace engine
