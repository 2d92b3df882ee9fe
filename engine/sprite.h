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
// for a picture with 9-slice borders, or null for none. A picture given by its path alone takes
// its borders from the side file "<path>.json" ({"border": [...]}) when there is one, so the art
// and its borders are written in one place; a border in the field itself wins over the side file.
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
      sprite.path = context.checkAssetFile(json["path"].get<std::string>());
      if (json.contains("border")) {
        LoadContext::Scope scope(context, "border");
        sprite.border = readBorder(json["border"], context);
      } else {
        sprite.border = sideFileBorder(sprite.path, context);
      }
    } else if (json.is_string()) {
      sprite.path = context.checkAssetFile(json.get<std::string>());
      sprite.border = sideFileBorder(sprite.path, context);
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

 private:
  struct SideFileBorder {
    glm::vec4 border;
  };

  static glm::vec4 readBorder(const Json& json, LoadContext& context) {
    glm::vec4 border{0};
    FieldCodec<glm::vec4>::read(border, json, context);
    for (int i = 0; i < 4; ++i)
      if (!(border[i] >= 0) || !std::isfinite(border[i])) context.fail("borders are pixels, 0 or more");
    return border;
  }

  // The borders of the side file beside `picturePath`, or none when it has no side file. A bad
  // side file fails the load like any other bad asset; the resources read each side file once.
  static glm::vec4 sideFileBorder(const std::string& picturePath, LoadContext& context) {
    const std::string sideFile = picturePath + ".json";
    if (!context.hasAssetFile(sideFile)) return glm::vec4(0);
    auto read = [](const Json& json, LoadContext& fileContext) -> std::shared_ptr<void> {
      if (!json.is_object() || json.size() != 1 || !json.contains("border"))
        fileContext.fail("a sprite side file is {\"border\": [left, bottom, right, top]}");
      LoadContext::Scope scope(fileContext, "border");
      return std::make_shared<SideFileBorder>(SideFileBorder{readBorder(json["border"], fileContext)});
    };
    auto found = std::static_pointer_cast<SideFileBorder>(context.loadRecordAsset(sideFile, typeid(SideFileBorder), read));
    return found->border;
  }
};

}  // namespace engine
