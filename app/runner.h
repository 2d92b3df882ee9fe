#pragma once
// Runs the game as the flags ask: sets up device facts, data folder and stored settings, loads
// the first scene and steps frames until the frame budget is spent or the game quits, or plays
// the --play script; --screenshot ends either run at its frame.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Returns the process exit status: 0 on a clean end, 1 when the first scene cannot be loaded or
// the assets folder is missing.
int run(const Options& options, std::ostream& out);

}  // namespace app
