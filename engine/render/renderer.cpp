/*
 * Makes a headless capture fail with a logged reason instead of leaving no trace.
 */
#include "engine/render/renderer.h"

#include "engine/log.h"

namespace engine {

bool NullRenderer::capture(const std::filesystem::path& path) {
  log::error("cannot capture \"" + path.string() + "\": the headless renderer draws nothing");
  return false;
}

}  // namespace engine
