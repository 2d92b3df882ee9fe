/*
 * Converts sprite fields between JSON and shared Sprite objects. A field is null, a picture path,
 * or an object with a path and optional borders. Without borders in the field itself, they come
 * from a side file named after the picture, so "ui/frame.png" looks for "ui/frame.png.json", and
 * stay zero when there is none. Both sources pass through readBorder, which applies the same
 * limits.
 */
#include "engine/sprite.h"

#include <cmath>

#include "engine/reflection_json.h"

namespace engine {
namespace {

// Its typeid marks side files in the record cache, so a path loaded as another kind of record is
// refused, not miscast.
struct SideFileBorder {
  glm::vec4 border;
};

glm::vec4 readBorder(const Json& json, LoadContext& context) {
  glm::vec4 border{0};
  FieldCodec<glm::vec4>::read(border, json, context);
  // The negated comparison also catches NaN, which fails every comparison; isfinite catches
  // infinity. 0 passes, -1 does not.
  for (int i = 0; i < 4; ++i)
    if (!(border[i] >= 0) || !std::isfinite(border[i])) context.fail("borders are pixels, 0 or more");
  return border;
}

// The borders of the side file beside `picturePath`, or none when it has no side file. A bad
// side file fails the load like any other bad asset; the resources read each side file once.
glm::vec4 sideFileBorder(const std::string& picturePath, LoadContext& context) {
  const std::string sideFile = picturePath + ".json";
  if (!context.hasAssetFile(sideFile)) return glm::vec4(0);
  // Errors go to fileContext, the side file's own context, not to that of the file naming the
  // sprite.
  auto read = [](const Json& json, LoadContext& fileContext) -> std::shared_ptr<void> {
    if (!json.is_object() || json.size() != 1 || !json.contains("border"))
      fileContext.fail("a sprite side file is {\"border\": [left, bottom, right, top]}");
    LoadContext::Scope scope(fileContext, "border");
    return std::make_shared<SideFileBorder>(SideFileBorder{readBorder(json["border"], fileContext)});
  };
  auto found = std::static_pointer_cast<SideFileBorder>(context.loadRecordAsset(sideFile, typeid(SideFileBorder), read));
  return found->border;
}

}  // namespace

void FieldCodec<std::shared_ptr<const Sprite>>::read(std::shared_ptr<const Sprite>& value, const Json& json,
                                                     LoadContext& context) {
  if (json.is_null()) {
    value.reset();
    return;
  }
  // Filled in locally and assigned at the end, so a failed read leaves the old value untouched.
  Sprite sprite;
  if (json.is_object()) {
    if (!json.contains("path") || !json["path"].is_string())
      context.fail("a sprite with borders is {\"path\": \"...\", \"border\": [left, bottom, right, top]}");
    sprite.path = context.checkAssetFile(json["path"].get<std::string>());
    // Borders given here win, even all zeros, and the side file is then not looked at.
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

void FieldCodec<std::shared_ptr<const Sprite>>::write(const std::shared_ptr<const Sprite>& value, OrderedJson& out) {
  if (!value) {
    out = nullptr;
  } else if (value->border == glm::vec4(0)) {
    out = value->path;
  } else {
    // Each inner list is a string and a value, which the JSON library turns into an object, not an
    // array.
    out = {{"path", value->path}, {"border", fieldToJson(value->border)}};
  }
}

}  // namespace engine
