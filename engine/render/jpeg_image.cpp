#include "engine/render/jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "engine/log.h"

namespace engine {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// decoder with the message kept here.
struct JumpingErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOut(j_common_ptr decoder) {
  auto* errors = reinterpret_cast<JumpingErrors*>(decoder->err);
  errors->base.format_message(decoder, errors->message);
  std::longjmp(errors->jump, 1);
}

// Corrupt-data warnings would otherwise print to stderr and let a damaged picture through.
void failOnWarning(j_common_ptr decoder, int level) {
  if (level < 0) jumpOut(decoder);
}

// Decodes into `pixels` (RGBA). Only trivially destructible locals live here: longjmp skips
// destructors. Answers the failure reason, or nullptr on success.
const char* decodeInto(std::span<const std::uint8_t> bytes, Bitmap& pixels, JumpingErrors& errors) {
  jpeg_decompress_struct decoder{};
  decoder.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jumpOut;
  errors.base.emit_message = failOnWarning;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&decoder);
    return errors.message;
  }
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&decoder, TRUE);
  if (decoder.image_width == 0 || decoder.image_height == 0 || decoder.image_width > kMaxImageSide ||
      decoder.image_height > kMaxImageSide) {
    std::snprintf(errors.message, sizeof errors.message, "its size %ux%u is outside 1..%d pixels", decoder.image_width,
                  decoder.image_height, kMaxImageSide);
    jpeg_destroy_decompress(&decoder);
    return errors.message;
  }
  decoder.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&decoder);
  pixels.width = static_cast<int>(decoder.output_width);
  pixels.height = static_cast<int>(decoder.output_height);
  pixels.rgba.resize(std::size_t(decoder.output_width) * decoder.output_height * 4);
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = pixels.rgba.data() + std::size_t(decoder.output_scanline) * decoder.output_width * 4;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return nullptr;
}

}  // namespace

std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, std::string_view name) {
  auto fail = [&](const std::string& reason) {
    log::error("cannot read picture \"" + std::string(name) + "\": " + reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("the file is empty");
  Bitmap pixels;
  JumpingErrors errors{};
  if (const char* reason = decodeInto(bytes, pixels, errors)) return fail(reason);
  return pixels;
}

}  // namespace engine
