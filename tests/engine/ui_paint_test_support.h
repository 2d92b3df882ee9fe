#pragma once
// Drawing a world with the OpenGL renderer and the UI painter into a windowless context (Mesa's
// software renderer), read back pixel by pixel. The renderer's headers stay inside the .cpp: its
// picture type shares its name with the UI's Image.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui_draw/ui_painter.h"

namespace engine::testing {

// RGBA, the top row first.
struct ScreenPixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  // x from the left, y from the bottom, as UI points are.
  glm::ivec3 at(int x, int y) const;
};

class OffscreenUi {
 public:
  // Null, with the reason in `error`, where no windowless OpenGL context opens. The screen is
  // device().screenWidth x screenHeight.
  static std::unique_ptr<OffscreenUi> create(std::string& error, UiPainterSettings settings = {});
  ~OffscreenUi();

  ScreenPixels draw(World& world);

 private:
  struct Gl;
  explicit OffscreenUi(std::unique_ptr<Gl> gl);
  std::unique_ptr<Gl> gl_;
};

// A PNG picture of `width` x `height` RGBA pixels, the top row first.
bool writePicture(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace engine::testing
