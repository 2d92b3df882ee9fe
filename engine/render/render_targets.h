#pragma once
// Named offscreen pictures: a camera whose targetTexture names one draws into it instead of the
// screen, and a UI raw image with the same name shows it. The registry only knows names and
// sizes, so projections work headless; the OpenGL renderer keeps the pixels.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class RenderTargets {
 public:
  static constexpr int kMaxSide = 8192;  // pixels

  static RenderTargets& shared();

  // Creates the target or changes its size (1..kMaxSide pixels each way); false, with an error
  // line and nothing changed, for a bad name or size.
  bool define(std::string name, int width, int height);
  void remove(std::string_view name);
  void clear() { targets_.clear(); }

  // Width and height in pixels; nullopt for an unknown name.
  std::optional<glm::ivec2> size(std::string_view name) const;
  const std::map<std::string, glm::ivec2, std::less<>>& all() const { return targets_; }

 private:
  std::map<std::string, glm::ivec2, std::less<>> targets_;
};

}  // namespace engine
