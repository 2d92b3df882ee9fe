#pragma once
// The textures the renderer owns: pictures of sprites (decoded from PNG files once, by path),
// textures the UI uploads under a key, and the built-in white and magenta ones. A picture that
// cannot be read shows as magenta, with one error line when it is first asked for.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/gl_api.h"

namespace engine {

struct Bitmap;

struct GlTexture {
  GLuint id = 0;
  int width = 0, height = 0;  // pixels
  bool translucent = false;   // some pixel is not fully opaque
};

class GlTextures {
 public:
  explicit GlTextures(const GlApi& gl);
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  const GlTexture& white() const { return white_; }
  const GlTexture& picture(const std::filesystem::path& file);
  // The texture of pixels decoded at run time, uploaded once per bitmap; textures of bitmaps
  // that are gone are freed when a new one is uploaded.
  const GlTexture& pixels(const std::shared_ptr<const Bitmap>& image);
  // An empty texture for a bad size or byte count (with an error line).
  GlTexture update(std::string_view key, int width, int height, std::span<const std::uint8_t> rgba);

 private:
  // Texture rows go bottom-up, so texture coordinate (0, 0) is the picture's bottom-left.
  // Pictures get mipmaps for meshes far away; keyed textures change too often for them.
  GlTexture upload(const Bitmap& image, bool mipmaps, GLuint reuse = 0);

  const GlApi& gl_;
  GlTexture white_, magenta_;
  std::map<std::string, GlTexture, std::less<>> pictures_;  // unreadable ones share magenta_
  std::map<std::string, GlTexture, std::less<>> keyed_;
  struct DecodedTexture {
    std::weak_ptr<const Bitmap> image;  // expired: the texture waits to be freed
    GlTexture texture;
  };
  std::map<const Bitmap*, DecodedTexture> decoded_;
};

}  // namespace engine
