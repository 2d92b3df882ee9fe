/*
 * Holds the one process-wide settings object, built on the first call.
 */
#include "engine/render/render_settings.h"

namespace engine {

RenderSettings& RenderSettings::current() {
  static RenderSettings settings;
  return settings;
}

}  // namespace engine
