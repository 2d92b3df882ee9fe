/*
 * Keeps one process-wide table from target name to pixel size, checked on entry so that each
 * stored side lies within 1 to kMaxSide.
 */
#include "engine/render/render_targets.h"

#include "engine/log.h"

namespace engine {

RenderTargets& RenderTargets::shared() {
  static RenderTargets targets;
  return targets;
}

bool RenderTargets::define(std::string name, int width, int height) {
  if (name.empty()) {
    log::error("a render target needs a name");
    return false;
  }
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    log::error("render target \"" + name + "\": size " + std::to_string(width) + "x" + std::to_string(height) +
               " is outside 1..." + std::to_string(kMaxSide) + " pixels");
    return false;
  }
  // Assigning by key makes a second define of the same name a resize.
  targets_[std::move(name)] = {width, height};
  return true;
}

void RenderTargets::remove(std::string_view name) {
  // std::map cannot erase by string_view before C++23, hence the lookup first; unknown names are
  // ignored.
  if (auto it = targets_.find(name); it != targets_.end()) targets_.erase(it);
}

std::optional<glm::ivec2> RenderTargets::size(std::string_view name) const {
  auto it = targets_.find(name);
  if (it == targets_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
