#pragma once
// Command-line flags of the game executable `kelto`. Every flag is one row of the table in
// options.cpp, which drives both parsing and the help text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

struct ScreenSize {
  int width = 540, height = 960;  // pixels
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// A level as the menu shows it: category and level, both counted from 1.
struct LevelChoice {
  int category = 1, level = 1;
  friend bool operator==(const LevelChoice&, const LevelChoice&) = default;
};

struct Options {
  bool help = false;                  // --help or -h
  bool headless = false;              // --headless: no window, null renderer and audio
  bool mute = false;                  // --mute: null audio output, with or without a window
  bool autoplay = false;              // --autoplay: the crossing game wins its current level by itself and enters the next
  std::optional<long long> frames;    // --frames N: step N frames, then quit cleanly (N >= 0)
  double dt = 1.0 / 60.0;             // --dt SECONDS: frame time of the headless runner, 0.0001 to 1
  std::string game = "crossing";      // --game crossing|tiles: the game whose title opens first
  std::string scene;                  // --scene NAME: first scene, of either game; empty = the title of --game
  std::string dataDir;                // --data-dir DIR: empty = the app's data folder
  std::string assetsDir;              // --assets DIR: empty = the default assets folder
  std::optional<std::uint32_t> seed;  // --seed N: seed of the shared random generator
  std::string lang;                   // --lang zh|en: empty = the system language
  std::string deviceId;               // --device-id TEXT: empty = the machine's stable id
  bool dumpTree = false;              // --dump-tree
  std::string play;                   // --play FILE: scripted play, then quit
  ScreenSize size;                    // --size WxH: window (or headless screen) size in pixels
  bool fullscreen = false;            // --fullscreen: the window covers the desktop
  std::string screenshot;             // --screenshot FILE: write frame --at-frame as PNG, then quit
  long long atFrame = 60;             // --at-frame N: the frame --screenshot writes, from 0
  std::optional<long long> fps;       // --fps N: frame-rate cap of the window (0: none); unset = vsync
  std::string ads = "rewarded";       // --ads rewarded|skipped|failed|none: how the desktop's full-screen ads end
  std::string adsEndpoint;            // --ads-endpoint URL: replaces the settings' ad-configuration endpoints
  std::string spreadEndpoint;         // --spread-endpoint URL: replaces the settings' cross-promotion endpoints
  std::optional<LevelChoice> level;   // --level C-L: start the game at category C, level L
  std::string today;                  // --today YYYY-MM-DD: the calendar day of the daily reward and player log; empty = the clock's
};

struct ParseResult {
  Options options;
  std::string error;  // one line, empty on success
  bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Values come as "--flag VALUE" or
// "--flag=VALUE"; a repeated flag keeps its last value. Stops at the first error.
ParseResult parseOptions(std::span<const std::string_view> args);

// The scene a run loads first: --scene, else the title of the game --game names (the crossing
// game's boot scene, or the tile game's title).
std::string firstScene(const Options& options);

// Usage text: one line per flag with its value and a description, then where the data and
// assets folders are (the data folder as this environment resolves it) and what the exit
// statuses mean; ends with a newline.
std::string helpText();

}  // namespace app
