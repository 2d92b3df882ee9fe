#pragma once
// A door that a button opens: its part slides from doorUpY (closed, blocking on a barrier layer)
// down to doorDownY. Disabling the tile closes it again at once.
#include "engine/object.h"
#include "engine/task.h"
#include "games/tiles/level_tiles.h"
#include "games/tiles/tile_interfaces.h"

namespace Tesk {

class Door : public LevelTiles, public ISwitchable {
 public:
  float doorUpY = 2;    // local height of the closed door part
  float doorDownY = 0;  // local height of the open door part
  engine::Ref<engine::Node> door;  // the "Door" part
  bool doorOpened = false;

  // Each frame the part covers this share per second of the way left (an ease-out).
  static constexpr float kOpeningRate = 10;
  // The part snaps onto its target once the squared distance left is this small.
  static constexpr float kSnapDistanceSquared = 0.01f;

  void Initialize() override;
  void SwitchOn() override;
  void OnDisable() override;

  static void Reflect(engine::Reflection<Door>& r);

 private:
  engine::Task Open();
};

}  // namespace Tesk
