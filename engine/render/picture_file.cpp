/*
 * Loads a whole picture file into memory, within a size limit, and picks the decoder from its
 * leading bytes. JPEG data is decoded from that memory, while a PNG is opened again by its path.
 */
#include "engine/render/picture_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/jpeg_image.h"

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xff, 0xd8, 0xff};

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
  // The length test comes first because std::equal would read past the end of a shorter span.
  return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

bool hasPictureSignature(std::span<const std::uint8_t> bytes) {
  return startsWith(bytes, kPngSignature) || startsWith(bytes, kJpegSignature);
}

std::optional<Bitmap> readPicture(const std::filesystem::path& path) {
  auto fail = [&](const std::string& reason) {
    log::error("cannot read picture \"" + path.string() + "\": " + reason);
    return std::nullopt;
  };
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail(ec.message());
  if (size > kMaxPictureFileBytes)
    return fail("the file has " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxPictureFileBytes));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // Also catches a file that did not open or that shrank after its size was taken. An empty file
  // passes and fails the signature tests instead.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return fail("it cannot be read");
  // Both decoders log their own failures, so going through fail() here would give a second error
  // line.
  if (startsWith(bytes, kPngSignature)) return readPng(path);
  if (startsWith(bytes, kJpegSignature)) return decodeJpeg(bytes, path.string());
  return fail("it is neither a PNG nor a JPEG picture");
}

}  // namespace engine
