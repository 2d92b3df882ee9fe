#include "app/quit_signals.h"

#include <csignal>
#include <initializer_list>

namespace app {
namespace {

// Written by the handler, so only this type is safe to touch there.
volatile std::sig_atomic_t quitSignal = 0;

void noteQuitSignal(int signal) { quitSignal = signal; }

}  // namespace

void installQuitSignals() {
  struct sigaction action {};
  action.sa_handler = &noteQuitSignal;
  sigemptyset(&action.sa_mask);
  // Restarted: file writes in progress go on, the loop checks the flag between frames. Reset to
  // the default once caught: should the shutdown hang, the same signal again ends the process.
  // The flags are unsigned bits for an int field; SA_RESETHAND is its sign bit.
  action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool quitSignalled() { return quitSignal != 0; }

}  // namespace app
