// Game mode 3's camera framing: measures the current floor's tiles in the view from the camera
// centred on the floor and, when they leave the margins, finds the camera poses that put the
// floor's first and last tiles on the margins; the follow moves between those two poses.
#include <limits>
#include <vector>

#include "engine/render/camera.h"
#include "games/tiles/game3.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/pattern_settings.h"

namespace {
constexpr int kFramingRounds = 4;
}  // namespace

void Game3::SetupCamera() {
  engine::Camera* camera = engine::Camera::main();
  engine::Node* floorRoot = container(currentPatternContainer);
  if (!camera || !floorRoot) return;
  floorOverflowsCameraBounds = false;
  engine::Transform& eye = camera->node().transform();
  const glm::vec3 containerWas = floorRoot->transform().position();
  const glm::vec3 cameraWas = eye.position();
  floorRoot->transform().setPosition(glm::vec3(0));
  eye.setPosition(initialCameraPosition + glm::vec3(0, 0, newPatternStartZ * 0.5f * Tesk::PatternSettings::tiledSize));
  measureTiles(*camera);
  const bool horizontal = xMin < camPadXMin || xMax > 1 - camPadXMax;
  const bool vertical = yMin < camPadYMin || yMax > 1 - camPadYMax;
  const glm::vec3 alongZ{0, 0, 1}, alongY{0, 1, 0};
  if (horizontal) {
    // A move along y also shifts the view sideways, so the two corrections take turns.
    for (int round = 0; round < kFramingRounds; ++round) {
      correct(*camera, xMinPosition, 0, alongZ, camPadXMin);
      correct(*camera, yMinPosition, 1, alongY, camPadYMin);
    }
    minCameraPosition = eye.position();
    for (int round = 0; round < kFramingRounds; ++round) {
      correct(*camera, xMaxPosition, 0, alongZ, 1 - camPadXMax);
      correct(*camera, yMaxPosition, 1, alongY, 1 - camPadYMax);
    }
    maxCameraPosition = eye.position();
    floorOverflowsCameraBounds = true;
  } else if (vertical) {
    correct(*camera, yMinPosition, 1, alongY, camPadYMin);
    minCameraPosition = eye.position();
    correct(*camera, yMaxPosition, 1, alongY, 1 - camPadYMax);
    maxCameraPosition = eye.position();
    floorOverflowsCameraBounds = true;
  }
  if (!interFloorTransition) return;
  eye.setPosition(cameraWas);
  floorRoot->transform().setPosition(containerWas);
}

void Game3::measureTiles(const engine::Camera& camera) {
  xMax = yMax = std::numeric_limits<float>::lowest();
  xMin = yMin = std::numeric_limits<float>::max();
  std::vector<Tesk::LevelTiles*> tiles;
  container(currentPatternContainer)->getComponentsInChildren(tiles, true);
  for (const Tesk::LevelTiles* tile : tiles) {
    const glm::vec3 at = tile->transform().position();
    const glm::vec3 seen = camera.worldToViewportPoint(at);
    if (seen.x > xMax) {
      xMax = seen.x;
      xMaxPosition = at;
    }
    if (seen.x < xMin) {
      xMin = seen.x;
      xMinPosition = at;
    }
    if (seen.y > yMax) {
      yMax = seen.y;
      yMaxPosition = at;
    }
    if (seen.y < yMin) {
      yMin = seen.y;
      yMinPosition = at;
    }
  }
}

// The tile's viewport coordinate changes by about (b - a) per unit the camera moves along `axis`,
// so moving (target - a) / (b - a) units puts it near `target`. The view is a perspective one,
// so that step is repeated a few times from where it lands to put the tile on the margin.
void Game3::correct(engine::Camera& camera, const glm::vec3& tile, int viewportAxis, const glm::vec3& axis,
                    float target) {
  constexpr int kSteps = 4;
  engine::Transform& eye = camera.node().transform();
  for (int i = 0; i < kSteps; ++i) {
    const glm::vec3 from = eye.position();
    const float a = camera.worldToViewportPoint(tile)[viewportAxis];
    eye.setPosition(from + axis);
    const float b = camera.worldToViewportPoint(tile)[viewportAxis];
    eye.setPosition(from);
    if (b == a) return;  // the axis does not move the tile in the view
    eye.setPosition(from + axis * ((target - a) / (b - a)));
  }
}
