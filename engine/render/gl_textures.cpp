/*
 * Turns RGBA bitmaps into OpenGL textures and keeps them in three maps: by file path, by caller's
 * key and by bitmap address. Lookups that miss go through upload(), which flips the rows, notes
 * translucency and sets the filtering. The constructor already uploads, so a GL context must be
 * current from construction through destruction. Map nodes do not move, so a returned reference
 * holds until its entry is erased.
 */
#include "engine/render/gl_textures.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render/png_image.h"

namespace engine {
namespace {

Bitmap filled(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Bitmap{1, 1, {r, g, b, 255}}; }

}  // namespace

GlTextures::GlTextures(const GlApi& gl) : gl_(gl) {
  white_ = upload(filled(255, 255, 255), false);
  magenta_ = upload(filled(255, 0, 255), false);
}

GlTextures::~GlTextures() {
  // Unreadable files hold a copy of magenta_ with the same id, which is deleted once, at the end.
  for (auto& [path, texture] : pictures_)
    if (texture.id != magenta_.id) gl_.DeleteTextures(1, &texture.id);
  for (auto& [key, texture] : keyed_) gl_.DeleteTextures(1, &texture.id);
  for (auto& [image, entry] : decoded_) gl_.DeleteTextures(1, &entry.texture.id);
  gl_.DeleteTextures(1, &white_.id);
  gl_.DeleteTextures(1, &magenta_.id);
}

const GlTexture& GlTextures::picture(const std::filesystem::path& file) {
  std::string key = file.string();
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
  std::optional<Bitmap> image = readPng(file);  // logs why it failed
  // A failure is stored too, so the next call neither reads the file nor logs again.
  return pictures_.emplace(key, image ? upload(*image, true) : magenta_).first->second;
}

const GlTexture& GlTextures::pixels(const std::shared_ptr<const Bitmap>& image) {
  // An address can come back for a new bitmap once the old one is gone, so a hit must also be
  // the same live bitmap.
  auto it = decoded_.find(image.get());
  if (it != decoded_.end() && it->second.image.lock() == image) return it->second.texture;
  // Expired entries go before the insertion, including a stale one at this very address; otherwise
  // insert_or_assign would overwrite an id that was not yet deleted.
  std::erase_if(decoded_, [this](auto& entry) {
    if (!entry.second.image.expired()) return false;
    gl_.DeleteTextures(1, &entry.second.texture.id);
    return true;
  });
  return decoded_.insert_or_assign(image.get(), DecodedTexture{image, upload(*image, false)}).first->second.texture;
}

GlTexture GlTextures::update(std::string_view key, int width, int height, std::span<const std::uint8_t> rgba) {
  // The sides are tested first, so no negative value reaches the size_t casts. A 2x2 picture needs
  // exactly 16 bytes.
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
    log::error("texture \"" + std::string(key) + "\": " + std::to_string(rgba.size()) + " bytes for " +
               std::to_string(width) + "x" + std::to_string(height) + " pixels; not uploaded");
    return {};
  }
  Bitmap image{width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
  auto it = keyed_.find(key);
  // Keeping the id means that handles given out earlier for this key show the new pixels; 0 makes
  // upload() generate one.
  GLuint reuse = it == keyed_.end() ? 0 : it->second.id;
  GlTexture texture = upload(image, false, reuse);
  keyed_.insert_or_assign(std::string(key), texture);
  return texture;
}

GlTexture GlTextures::upload(const Bitmap& image, bool mipmaps, GLuint reuse) {
  const std::size_t rowBytes = std::size_t(image.width) * 4;
  std::vector<std::uint8_t> bottomUp(image.rgba.size());
  // With three rows, row 0 is copied to row 2, row 1 stays and row 2 goes to row 0.
  for (int row = 0; row < image.height; ++row)
    std::copy_n(image.rgba.begin() + std::ptrdiff_t(static_cast<std::size_t>(row) * rowBytes), rowBytes,
                bottomUp.begin() + std::ptrdiff_t(static_cast<std::size_t>(image.height - 1 - row) * rowBytes));

  GlTexture texture{reuse, image.width, image.height, false};
  // Alpha sits at bytes 3, 7, 11 and so on; the scan stops at the first one below 255.
  for (std::size_t alpha = 3; alpha < image.rgba.size() && !texture.translucent; alpha += 4)
    texture.translucent = image.rgba[alpha] < 255;
  if (!texture.id) gl_.GenTextures(1, &texture.id);
  gl_.BindTexture(GL_TEXTURE_2D, texture.id);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (mipmaps) gl_.GenerateMipmap(GL_TEXTURE_2D);
  // A texture without mipmaps needs a plain filter here: OpenGL's default one expects mipmaps and
  // would leave it incomplete.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Every built-in mesh maps the picture once (0..1), so edges never wrap around.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace engine
