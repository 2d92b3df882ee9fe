/*
 * Reads and writes PNG files through libpng's simplified png_image interface, with 8-bit RGBA as
 * the one pixel layout on both sides. Reading takes two steps, first the header and then the
 * pixels, so the size can be judged in between.
 */
#include "engine/render/png_image.h"

#include <png.h>

#include <string>

#include "engine/log.h"

namespace engine {
namespace {

std::string sizeText(long long width, long long height) { return std::to_string(width) + "x" + std::to_string(height); }

}  // namespace

std::optional<Bitmap> readPng(const std::filesystem::path& path) {
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  auto fail = [&](const std::string& reason) {
    log::error("cannot read picture \"" + path.string() + "\": " + reason);
    // Releases what libpng holds after a refused size; the reason is already a separate string, so
    // it does not depend on the reader.
    png_image_free(&reader);
    return std::nullopt;
  };
  if (!png_image_begin_read_from_file(&reader, path.c_str())) return fail(reader.message);
  if (reader.width == 0 || reader.height == 0 || reader.width > kMaxImageSide || reader.height > kMaxImageSide)
    return fail("its size " + sizeText(reader.width, reader.height) + " is outside 1.." + std::to_string(kMaxImageSide) +
                " pixels");
  // Set before PNG_IMAGE_SIZE, which computes the byte count from the format and the sides: at
  // most 8192 x 8192 x 4 = 268435456 bytes.
  reader.format = PNG_FORMAT_RGBA;
  Bitmap image{static_cast<int>(reader.width), static_cast<int>(reader.height), {}};
  image.rgba.resize(PNG_IMAGE_SIZE(reader));
  if (!png_image_finish_read(&reader, nullptr, image.rgba.data(), 0, nullptr)) return fail(reader.message);
  return image;
}

bool writePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba) {
  auto fail = [&](const std::string& reason) {
    log::error("cannot write picture \"" + path.string() + "\": " + reason);
    return false;
  };
  // Must precede the byte count: with 64-bit sizes, -1 x -1 would wrap round to 1 pixel and match
  // a 4-byte span.
  if (width < 1 || height < 1) return fail("its size " + sizeText(width, height) + " is empty");
  if (rgba.size() != std::size_t(width) * std::size_t(height) * 4)
    return fail(std::to_string(rgba.size()) + " bytes do not make " + sizeText(width, height) + " RGBA pixels");
  png_image writer{};
  writer.version = PNG_IMAGE_VERSION;
  writer.width = static_cast<png_uint_32>(width);
  writer.height = static_cast<png_uint_32>(height);
  writer.format = PNG_FORMAT_RGBA;
  // The row stride of 0 means tightly packed rows, top row first.
  if (!png_image_write_to_file(&writer, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    std::string reason = writer.message;
    png_image_free(&writer);
    return fail(reason);
  }
  return true;
}

}  // namespace engine
