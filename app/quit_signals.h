#pragma once
// SIGINT, SIGTERM and SIGHUP end the game the way closing its window does: the handler only
// raises a flag, and the frame loop, seeing it, stops and shuts the world down (saving the record).
// A second signal of the same kind ends the process at once.
namespace app {

// Replaces the handlers of the three signals for the rest of the process. Call before opening the
// window, whose library then leaves them to us.
void installQuitSignals();

// Whether one of the signals has arrived since the handlers were installed.
bool quitSignalled();

}  // namespace app
