#pragma once
// Runs the game as the flags ask: sets up device facts, locks the data folder, reads the stored
// settings, loads the first scene and steps frames until the frame budget is spent, the game
// quits, the window closes or SIGINT, SIGTERM or SIGHUP arrives (each a clean end: the world is
// shut down, so the record is saved), or plays the --play script; --screenshot ends either run
// at its frame. A scene that cannot load, a level that cannot be built or a stopped autoplay
// run shows its message on the screen; headless, it ends the run.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Returns the process exit status: 0 on a clean end; 1 when the run met one of those faults, a
// --play expectation failed, no screenshot was written, or the assets folder, the window or the
// data folder (missing, or in use by another game) could not be used; 2 when the --play script
// cannot be read or --level names a level the game does not have.
int run(const Options& options, std::ostream& out);

}  // namespace app
