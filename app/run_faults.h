#pragma once
// What cuts a run short and must be seen, not only logged: a scene that could not be loaded, a
// level the game could not build, an autoplay run that cannot go on. The code that met each one
// has logged why; here the newest is put on the screen, over whatever scene stayed, and the
// autoplay run is stopped so that it does not try again behind the message.
#include <string_view>

struct AutoplayRun;

namespace engine {
class World;
}

namespace app {

// The root node of the message: a canvas above every scene's, kept across scene loads.
inline constexpr std::string_view kFaultScreenName = "RunFault";

class RunFaults {
 public:
  // Counts what happens from now on. `autoplay` must outlive this.
  RunFaults(const engine::World& world, AutoplayRun& autoplay);

  // True when a fault happened since the last look; then the newest is shown.
  bool look(engine::World& world);
  bool any() const { return seen_ > 0; }

 private:
  AutoplayRun& autoplay_;
  int sceneLoadFailures_;
  int levelsNotBuilt_;
  bool autoplayStopped_ = false;
  int seen_ = 0;
};

}  // namespace app
