#pragma once
// A picture asset, known by its path under the assets folder. The renderer decodes and caches
// the pixels; game logic only passes sprites around.
#include <memory>
#include <string>

#include "engine/reflection.h"

namespace engine {

struct Sprite {
  std::string path;
};

// A sprite field is the picture's asset path, or null for none.
template <>
struct FieldCodec<std::shared_ptr<const Sprite>> {
  static void read(std::shared_ptr<const Sprite>& value, const Json& json, LoadContext& context) {
    if (json.is_null()) {
      value.reset();
      return;
    }
    if (!json.is_string()) context.fail("expected a picture path, found " + jsonTypeName(json));
    value = std::make_shared<const Sprite>(Sprite{context.checkAssetFile(json.get<std::string>())});
  }
  static OrderedJson write(const std::shared_ptr<const Sprite>& value) {
    return value ? OrderedJson(value->path) : OrderedJson(nullptr);
  }
  static void copy(std::shared_ptr<const Sprite>& to, const std::shared_ptr<const Sprite>& from, const CopyContext&) {
    to = from;
  }
};

}  // namespace engine
