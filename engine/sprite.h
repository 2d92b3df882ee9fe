#pragma once
// A picture asset, known by its path under the assets folder. The renderer decodes and caches
// the pixels; game logic only passes sprites around.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/reflection.h"

namespace engine {

struct Bitmap;

struct Sprite {
  std::string path;
  // Left, bottom, right, top, in the picture's pixels: the edges a Sliced image keeps unscaled.
  glm::vec4 border{0};
  // Pixels decoded at run time (a downloaded picture): when set they are shown instead of the
  // file at `path`, which then only names the picture. Shared, so copies of the sprite show one
  // texture, freed with the last of them.
  std::shared_ptr<const Bitmap> pixels{};
};

// A sprite field is the picture's asset path, {"path": ..., "border": [left, bottom, right, top]}
// for a picture with 9-slice borders, or null for none. A picture given by its path alone takes
// its borders from the side file "<path>.json" ({"border": [...]}) when there is one, so the art
// and its borders are written in one place; a border in the field itself wins over the side file.
template <>
struct FieldCodec<std::shared_ptr<const Sprite>> {
  static void read(std::shared_ptr<const Sprite>& value, const Json& json, LoadContext& context);
  static void write(const std::shared_ptr<const Sprite>& value, OrderedJson& out);
  static void copy(std::shared_ptr<const Sprite>& to, const std::shared_ptr<const Sprite>& from, const CopyContext&) {
    to = from;
  }
};

}  // namespace engine
