#pragma once
// Scripted play for the headless runner: one command a line, played against the world as a
// person at the screen would.
//   tap PATH             click the UI node at PATH (names from the scene root joined by "/")
//   tap-at X Y           click at window pixels X Y (origin lower-left; 0 to 65536 each)
//   hold / release       press / release the primary pointer at the centre of the screen
//   key NAME             press and release a key
//   wait SECONDS         play on for that much frame time (0 to 86400)
//   frames N             play N frames (a whole number, 0 to 10000000)
//   expect-text PATH T   the text control at PATH shows exactly T (the rest of the line)
//   expect-scene NAME    the current scene is NAME
//   print PATH           print the node's text (or its path when it has no text control)
//   set-currency I N     the balance of currency I becomes N (whole numbers), through the app manager
//   expect-color PATH C  the mesh renderer at PATH draws in colour C (#rrggbb)
// Blank lines and lines starting with "#" are skipped. A script is a regular file of at most
// 1 MiB, with lines of at most 4096 bytes.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct ScriptLine {
  int number = 0;
  std::string command;
  std::vector<std::string> words;  // the arguments split at spaces
  std::string rest;                // everything after the command, for texts with spaces
};

struct Script {
  std::string file;
  std::vector<ScriptLine> lines;
};

// Reads and checks a script; nothing (and the reason, with the line) when it cannot be used.
std::optional<Script> loadScript(const std::string& file, std::string& error);

// Called after every frame the script steps; returning true ends the play right there.
using AfterFrame = std::function<bool()>;

// Plays the script, stepping `world` by `dt` per frame. Returns 0 when it ran to its end or
// `afterFrame` ended it, 1 when an expectation failed or a command could not be carried out (the
// line and why go to `err`).
int playScript(const Script& script, engine::World& world, float dt, std::ostream& out, std::ostream& err,
               const AfterFrame& afterFrame = {});

}  // namespace app
