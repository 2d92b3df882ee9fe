#pragma once
// Shared pieces of the UI drawing tests: a UI draw context that records what it is asked for
// instead of drawing, and a font whose every character is 10 pixels wide at any size.
#include <map>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui_draw/font_face.h"
#include "engine/utf8.h"

namespace engine::testing {

class RecordingUi : public UiDrawContext {
 public:
  static constexpr unsigned kSpriteId = 7, kTargetId = 9;

  glm::ivec2 screenSize() const override { return {100, 100}; }
  void drawQuad(const UiQuad& quad) override { quads.push_back(quad); }
  UiTexture spriteTexture(const Sprite&) override { return {kSpriteId, 8, 4}; }
  UiTexture renderTargetTexture(std::string_view name) override {
    return name == "Minimap" ? UiTexture{kTargetId, 32, 32} : UiTexture{};
  }
  UiTexture updateTexture(std::string_view key, int width, int height, std::span<const std::uint8_t>) override {
    uploads.emplace_back(key);
    auto [slot, added] = textureIds.try_emplace(std::string(key), unsigned(100 + textureIds.size()));
    return {slot->second, width, height};
  }

  std::vector<UiQuad> quads;
  std::vector<std::string> uploads;              // keys, in call order
  std::map<std::string, unsigned> textureIds;    // one id per key, as the renderer reuses textures
};

// Every character is 10 pixels wide and the line is as tall as the size; glyphs are solid.
class FixedWidthFace : public FontFace {
 public:
  static constexpr int kAdvance = 10;  // pixels

  int lineHeight(int pixelSize) override { return pixelSize; }
  int measure(std::string_view text, int) override { return kAdvance * static_cast<int>(splitUtf8(text).size()); }
  TextBitmap render(std::string_view text, int pixelSize) override {
    ++renders;
    const int width = measure(text, pixelSize);
    if (width == 0) return {};
    return {width, pixelSize, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(pixelSize) * 4, 255)};
  }

  int renders = 0;
};

}  // namespace engine::testing
