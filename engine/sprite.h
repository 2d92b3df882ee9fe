#pragma once
// A picture asset, known by its path under the assets folder. The renderer decodes and caches
// the pixels; game logic only passes sprites around.
#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/reflection.h"

namespace engine {

struct Sprite {
  std::string path;
  // Left, bottom, right, top, in the picture's pixels: the edges a Sliced image keeps unscaled.
  glm::vec4 border{0};
};

// A sprite field is the picture's asset path, {"path": ..., "border": [left, bottom, right, top]}
// for a picture with 9-slice borders, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const Sprite>> {
  static void read(std::shared_ptr<const Sprite>& value, const Json& json, LoadContext& context) {
    if (json.is_null()) {
      value.reset();
      return;
    }
    Sprite sprite;
    if (json.is_object()) {
      if (!json.contains("path") || !json["path"].is_string())
        context.fail("a sprite with borders is {\"path\": \"...\", \"border\": [left, bottom, right, top]}");
      if (json.contains("border")) {
        LoadContext::Scope scope(context, "border");
        FieldCodec<glm::vec4>::read(sprite.border, json["border"], context);
        for (int i = 0; i < 4; ++i)
          if (!(sprite.border[i] >= 0) || !std::isfinite(sprite.border[i])) context.fail("borders are pixels, 0 or more");
      }
      sprite.path = context.checkAssetFile(json["path"].get<std::string>());
    } else if (json.is_string()) {
      sprite.path = context.checkAssetFile(json.get<std::string>());
    } else {
      context.fail("expected a picture path, found " + jsonTypeName(json));
    }
    value = std::make_shared<const Sprite>(std::move(sprite));
  }
  static OrderedJson write(const std::shared_ptr<const Sprite>& value) {
    if (!value) return OrderedJson(nullptr);
    if (value->border == glm::vec4(0)) return OrderedJson(value->path);
    return OrderedJson{{"path", value->path}, {"border", FieldCodec<glm::vec4>::write(value->border)}};
  }
  static void copy(std::shared_ptr<const Sprite>& to, const std::shared_ptr<const Sprite>& from, const CopyContext&) {
    to = from;
  }
};

}  // namespace engine
