/*
 * Turns command-line arguments into an Options value, driven by one table, kFlags, that the help
 * text is built from as well. parseOptions finds a flag's row and the text of its value;
 * applyValue checks that text by the row's kind and stores it through the row's member pointer.
 * The value parsers are strict: the whole text must fit, and nothing is trimmed or clamped to a
 * limit. The first error ends the parsing.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <variant>

#include "engine/device.h"

namespace app {
namespace {

// The kind decides which parser, error wording and field type applyValue uses. Text, Choice, Url
// and Date all store a string and differ only in what they accept.
enum class ValueKind {
  Switch,   // no value; sets a bool
  Count,    // whole number >= 0
  Seconds,  // real number from kMinFrameSeconds to 1
  Seed,     // whole number from 0 to 4294967295
  Text,     // any non-empty text
  Choice,   // one of the words of the flag's value name, separated by '|'
  Size,     // WIDTHxHEIGHT, each a whole number from 1 to kMaxSide
  Url,      // an http:// or https:// address with a host and no space or control character
  Date,     // a calendar day YYYY-MM-DD
  Level,    // CATEGORY-LEVEL, each a whole number from 1
};

// The error for --size prints this constant, so the limit and its message change together.
constexpr int kMaxSide = 8192;  // pixels
// A shorter frame time is a typo rather than a choice: a second of play would take over 10,000
// frames, and a script's waits would run for hours.
constexpr double kMinFrameSeconds = 1e-4;

using Target = std::variant<bool Options::*, std::optional<long long> Options::*, long long Options::*,
                            double Options::*, std::optional<std::uint32_t> Options::*, std::string Options::*,
                            ScreenSize Options::*, std::optional<LevelChoice> Options::*>;

struct Flag {
  std::string_view name;
  ValueKind kind;
  // applyValue fetches the member pointer by type, so a row whose target does not suit its kind
  // compiles but throws std::bad_variant_access when the flag is used.
  Target target;  // its type matches the kind
  // For a Choice flag this is also the list of accepted words, so rewording it changes what the
  // flag takes.
  std::string_view valueName;  // in the help text; empty for switches
  std::string_view description;
};

// clang-format off
constexpr Flag kFlags[] = {
  {"--help",       ValueKind::Switch,  &Options::help,       "",        "print this help and exit"},
  {"--headless",   ValueKind::Switch,  &Options::headless,   "",        "run without a window, graphics or sound device; without --frames, until interrupted"},
  {"--mute",       ValueKind::Switch,  &Options::mute,       "",        "run without a sound device (the window still opens)"},
  {"--frames",     ValueKind::Count,   &Options::frames,     "N",       "step N frames, then quit cleanly (default: until the game quits or is interrupted)"},
  {"--dt",         ValueKind::Seconds, &Options::dt,         "SECONDS", "frame time of the headless runner, 0.0001 to 1 (default 1/60)"},
  {"--game",       ValueKind::Choice,  &Options::game,       "crossing|tiles", "the game to open: the car crossing game or the tile game's title (default crossing)"},
  {"--scene",      ValueKind::Text,    &Options::scene,      "NAME",    "first scene to load, of either game, e.g. Game2 for the tile game's board levels (default: the title of --game)"},
  {"--data-dir",   ValueKind::Text,    &Options::dataDir,    "DIR",     "folder of the save file, stored settings and analytics log (default: see below)"},
  {"--assets",     ValueKind::Text,    &Options::assetsDir,  "DIR",     "folder of the game's assets (default: see below)"},
  {"--seed",       ValueKind::Seed,    &Options::seed,       "N",       "seed of the shared random generator and of the computer cars' speeds (default: 0, and the speeds from the clock)"},
  {"--lang",       ValueKind::Choice,  &Options::lang,       "zh|en",   "language of the texts (default: the system language)"},
  {"--device-id",  ValueKind::Text,    &Options::deviceId,   "TEXT",    "device id given to services (default: this machine's stable id)"},
  {"--dump-tree",  ValueKind::Switch,  &Options::dumpTree,   "",        "print the scene's node tree before quitting"},
  {"--play",       ValueKind::Text,    &Options::play,       "FILE",    "play the commands of FILE (one a line), then quit; a failed expectation exits 1"},
  {"--size",       ValueKind::Size,    &Options::size,       "WxH",     "window size in pixels; headless, the screen size the game sees (default 540x960)"},
  {"--fullscreen", ValueKind::Switch,  &Options::fullscreen, "",        "cover the whole desktop with the window"},
  {"--screenshot", ValueKind::Text,    &Options::screenshot, "FILE",    "write frame --at-frame as a PNG picture, then quit (headless too)"},
  {"--at-frame",   ValueKind::Count,   &Options::atFrame,    "N",       "the frame --screenshot writes, counted from 0, a --play script's frames included (default 60)"},
  {"--autoplay",   ValueKind::Switch,  &Options::autoplay,   "",        "the crossing game plays its current level to a win, then enters the next (a test and demo aid); it stops at a locked level"},
  {"--fps",        ValueKind::Count,   &Options::fps,        "N",       "cap the window at N frames per second, 0 for no cap (default: the display's refresh)"},
  {"--ads",        ValueKind::Choice,  &Options::ads,        "rewarded|skipped|failed|none", "how full-screen ads end: a video watched to its end, closed early, failing to show, or none ready; after 2 s of game time (default rewarded)"},
  {"--ads-endpoint", ValueKind::Url,   &Options::adsEndpoint, "URL",  "ad-configuration endpoint for every language, in place of the settings' (e.g. a local endpoint server)"},
  {"--spread-endpoint", ValueKind::Url, &Options::spreadEndpoint, "URL", "cross-promotion endpoint for every language, in place of the settings'"},
  {"--level",      ValueKind::Level,   &Options::level,      "C-L",     "start the game at category C, level L (both from 1, as the menu counts them), locked or not; the save's unlocked levels stay as they are"},
  {"--today",      ValueKind::Date,    &Options::today,      "YYYY-MM-DD", "play as if it were that day: the daily reward and the launch log count it as today (default: the clock's date)"},
};
// clang-format on

struct ShortName {
  std::string_view name, flag;
};
// The second name must be a row of kFlags, since findFlag swaps the short name for it and then
// searches there.
constexpr ShortName kShortNames[] = {{"-h", "--help"}};

// Names must match in full; a shortened "--head" is unknown and gives null. The result points into
// the constant table, so it stays valid for the whole run.
const Flag* findFlag(std::string_view name) {
  for (const ShortName& alias : kShortNames)
    if (alias.name == name) name = alias.flag;
  for (const Flag& flag : kFlags)
    if (flag.name == name) return &flag;
  return nullptr;
}

// " (-h too)" for a flag with a short name.
std::string shortNameNote(std::string_view flag) {
  for (const ShortName& alias : kShortNames)
    if (alias.flag == flag) return " (" + std::string(alias.name) + " too)";
  return {};
}

// What the flags' defaults and the exit status come to; the data folder as this environment
// resolves it.
std::string helpNotes() {
  // KELTO_DEFAULT_ASSETS_DIR has to be a string literal, because it is joined to the literals
  // around it at compile time.
  return "\nWithout --frames, a run goes on until the game quits, its window is closed or SIGINT, SIGTERM\n"
         "or SIGHUP arrives (headless too); each ends it cleanly, and the game is saved.\n"
         "\ndata folder: --data-dir DIR, else $KELTO_DATA_DIR, else $XDG_DATA_HOME/keltokit, else\n"
         "~/.local/share/keltokit; here: " + engine::persistentDataPath().string() + "\n"
         "It holds the save file keltokit.sav, settings.json, host-analytics.jsonl and host-calls.jsonl\n"
         "(every call to the host and every ad call-back, one JSON object a line); one game at a time\n"
         "may use it (a second one exits with status 1).\n"
         "assets folder: --assets DIR, else $KELTO_ASSETS_DIR, else " KELTO_DEFAULT_ASSETS_DIR "\n"
         "(./assets when that folder is gone)\n"
         "\nexit status:\n"
         "  0  a clean end: the frames were stepped, the game quit, the window closed, or a signal came\n"
         "  1  the run failed: a scene or level that cannot load, autoplay stopped, a failed --play\n"
         "     expectation, no screenshot written, or the assets folder, the window or the data folder\n"
         "     unusable (the error log says which)\n"
         "  2  a bad command line, an unusable --play script or a --level the game does not have\n";
}

// The type of value sets the upper limit: from_chars reports a number that does not fit, so
// 4294967296 is refused for a 32-bit seed but read for a long long. Leading zeros are fine, and
// "007" gives 7.
template <class T>
bool parseWhole(std::string_view text, T& value) {
  // Digits only: from_chars alone would take a leading '-' for a signed T.
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The end test refuses trailing text such as "0.5s". from_chars also reads "inf" and "nan", which
// the finite test turns away. An exponent is accepted, so "1e-3" is a valid frame time.
bool parseSeconds(std::string_view text, double& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
         value >= kMinFrameSeconds && value <= 1;
}

// "540x960" -> 540 by 960.
bool parseSize(std::string_view text, ScreenSize& size) {
  // The split is at the first 'x', so "1x2x3" leaves "2x3" as the height, which fails the digits
  // test. A capital X is not a separator.
  std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int width = 0, height = 0;
  if (!parseWhole(text.substr(0, x), width) || !parseWhole(text.substr(x + 1), height)) return false;
  // Both sides are checked before size is written, so a refused text leaves the caller's value as
  // it was.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
  size = {width, height};
  return true;
}

// "2-7" -> category 2, level 7; both from 1.
bool parseLevelChoice(std::string_view text, LevelChoice& choice) {
  // Splitting at the first dash also settles odd input: "-2-7" has an empty category, and "2-7-1"
  // leaves "7-1" as the level, so both are refused.
  std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  // Filled in a local first, so a text whose second half is wrong does not leave half a choice
  // with the caller.
  LevelChoice parsed;
  if (!parseWhole(text.substr(0, dash), parsed.category) || !parseWhole(text.substr(dash + 1), parsed.level)) return false;
  if (parsed.category < 1 || parsed.level < 1) return false;
  choice = parsed;
  return true;
}

// "2026-12-25": four digits, two and two, making a day of the calendar (29 February only in leap years).
bool parseDate(std::string_view text) {
  // Fixing the length and the dashes first keeps the offsets below in range, and refuses short
  // forms such as "2026-1-5".
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int year = 0;
  unsigned month = 0, day = 0;
  if (!parseWhole(text.substr(0, 4), year) || !parseWhole(text.substr(5, 2), month) ||
      !parseWhole(text.substr(8, 2), day))
    return false;
  // The chrono types hold impossible dates without complaint, and ok() is the real test:
  // 2026-02-29 and month 13 fail, 2028-02-29 passes.
  return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)).ok();
}

// "http://host[:port][/path]" or https, without spaces or control characters.
bool isWebAddress(std::string_view text) {
  std::string_view rest;
  // The scheme is compared as written, so capitals are refused here, unlike in isBrowserAddress.
  if (text.starts_with("http://")) rest = text.substr(7);
  else if (text.starts_with("https://")) rest = text.substr(8);
  else return false;
  // A slash or colon right after the scheme means that the host is empty.
  if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
  // Without the cast, bytes above 127 would be negative where char is signed and would count as
  // control characters. With it, UTF-8 text passes.
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

// Whether `word` is one of the '|'-separated words of a choice flag's value name.
bool isChoice(std::string_view choices, std::string_view word) {
  // Compares one word at a time, so a part such as "tile" does not match. For "tiles" in
  // "crossing|tiles" the first pass compares "crossing" and drops 9 characters, bar included; the
  // second compares the rest and matches. On the last word bar is npos, and substr then takes
  // everything left.
  while (true) {
    std::size_t bar = choices.find('|');
    if (choices.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) return false;
    choices.remove_prefix(bar + 1);
  }
}

// "zh|en" -> "zh, en".
std::string joinChoices(std::string_view choices) {
  std::string out(choices);
  // The search resumes where the comma was just put in; the inserted text holds no bar, so the
  // loop moves on and ends.
  for (std::size_t at = out.find('|'); at != std::string::npos; at = out.find('|', at))
    out.replace(at, 1, ", ");
  return out;
}

// Returns a reference into options, so assigning to the result sets the flag's field.
template <class Member>
auto& field(Options& options, const Flag& flag) {
  return options.*std::get<Member>(flag.target);
}

// Stores `value` in the flag's field; returns the error line when the value does not fit.
std::string applyValue(const Flag& flag, std::string_view value, Options& options) {
  // Gives lines such as --frames: "x" is not a whole number >= 0.
  auto notA = [&](std::string_view what) {
    return std::string(flag.name) + ": \"" + std::string(value) + "\" is not " + std::string(what);
  };
  switch (flag.kind) {
    case ValueKind::Switch:
      field<bool Options::*>(options, flag) = true;
      return {};
    case ValueKind::Count: {
      long long count = 0;
      if (!parseWhole(value, count)) return notA("a whole number >= 0");
      // Count flags have two field types: a plain number, or an optional that keeps "not given"
      // apart from 0. get_if yields a pointer to the member pointer, hence the two stars.
      if (auto* plain = std::get_if<long long Options::*>(&flag.target)) options.**plain = count;
      else field<std::optional<long long> Options::*>(options, flag) = count;
      return {};
    }
    case ValueKind::Seconds: {
      double seconds = 0;
      // These limits are written out, here and in the help text, so they must be changed along
      // with kMinFrameSeconds.
      if (!parseSeconds(value, seconds)) return notA("a number of seconds from 0.0001 to 1");
      field<double Options::*>(options, flag) = seconds;
      return {};
    }
    case ValueKind::Seed: {
      // The 32-bit type is what enforces the upper limit named in the message.
      std::uint32_t seed = 0;
      if (!parseWhole(value, seed)) return notA("a whole number from 0 to 4294967295");
      field<std::optional<std::uint32_t> Options::*>(options, flag) = seed;
      return {};
    }
    case ValueKind::Text:
      field<std::string Options::*>(options, flag) = std::string(value);
      return {};
    case ValueKind::Choice:
      if (!isChoice(flag.valueName, value)) return notA("one of " + joinChoices(flag.valueName));
      field<std::string Options::*>(options, flag) = std::string(value);
      return {};
    case ValueKind::Date:
      // The parser only judges the date; the field keeps the text as it was typed.
      if (!parseDate(value)) return notA("a calendar day YYYY-MM-DD");
      field<std::string Options::*>(options, flag) = std::string(value);
      return {};
    case ValueKind::Url:
      if (!isWebAddress(value)) return notA("an http:// or https:// address with a host");
      field<std::string Options::*>(options, flag) = std::string(value);
      return {};
    case ValueKind::Level: {
      LevelChoice choice;
      if (!parseLevelChoice(value, choice)) return notA("a category and level C-L, each a whole number from 1");
      field<std::optional<LevelChoice> Options::*>(options, flag) = choice;
      return {};
    }
    case ValueKind::Size: {
      ScreenSize size;
      if (!parseSize(value, size)) return notA("a size WxH of 1 to " + std::to_string(kMaxSide) + " pixels each way");
      field<ScreenSize Options::*>(options, flag) = size;
      return {};
    }
  }
  return {};
}

}  // namespace

// Expects the arguments without the program's name. A flag given twice keeps its last value, since
// each one simply overwrites the field. Values are copied into options, so the result does not
// depend on the argument strings staying alive.
ParseResult parseOptions(std::span<const std::string_view> args) {
  Options options;
  // An error comes with fresh default options, so the caller does not see those filled in up to
  // that point.
  auto fail = [](std::string error) { return ParseResult{Options{}, std::move(error)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (!arg.starts_with('-')) return fail("unexpected argument \"" + std::string(arg) + "\"");
    // Only the first '=' separates: "--play=a=b.txt" gives the value "a=b.txt". Without one,
    // equals is npos and the name is the whole argument.
    std::size_t equals = arg.find('=');
    std::string_view name = arg.substr(0, equals);
    const Flag* flag = findFlag(name);
    if (!flag) return fail("unknown flag \"" + std::string(name) + "\"");

    // Kept optional so that "--mute=", with an empty value, differs from "--mute" and is refused
    // like any other value for a switch.
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) value = arg.substr(equals + 1);
    if (flag->kind == ValueKind::Switch) {
      if (value) return fail(std::string(name) + " takes no value");
    } else {
      // The next argument is the value unless it is another flag ("--scene --headless").
      if (!value && i + 1 < args.size() && !args[i + 1].starts_with("--")) value = args[++i];
      // Only a double dash keeps the next argument from being taken, so "--frames -5" does take
      // "-5", and applyValue then refuses it as a number. An empty value, as in "--scene=", ends
      // here, so the value parsers do not meet one.
      if (!value || value->empty()) return fail(std::string(name) + " needs a value");
    }
    // A switch has no value at this point and gets empty text, which applyValue ignores for that
    // kind.
    if (std::string error = applyValue(*flag, value.value_or(""), options); !error.empty())
      return fail(std::move(error));
  }
  // Each flag has been judged on its own. Whether a chosen level exists cannot be known here;
  // levelChoiceError answers that once the game's settings are loaded.
  return ParseResult{std::move(options), {}};
}

// A scene named outright wins over the game's choice. Any game other than "tiles" starts at
// "Boot".
std::string firstScene(const Options& options) {
  if (!options.scene.empty()) return options.scene;
  return options.game == "tiles" ? "TilesTitle" : "Boot";
}

std::string helpText() {
  auto usage = [](const Flag& flag) {
    std::string text(flag.name);
    if (!flag.valueName.empty()) text += " " + std::string(flag.valueName);
    return text;
  };
  // A first pass finds the widest flag with its value name, so that the second can line up all
  // descriptions.
  std::size_t column = 0;
  for (const Flag& flag : kFlags) column = std::max(column, usage(flag).size());

  std::string text = "usage: kelto [flags]\n\nflags (a value may also follow '=', as in --frames=60):\n";
  for (const Flag& flag : kFlags) {
    std::string line = "  " + usage(flag);
    // The line already holds two spaces and the usage, so the padding is never less than 2 and the
    // subtraction cannot wrap. The widest entry, --ads with its words, makes column 34: its line
    // of 36 gets 2 spaces, and "  --mute" with 8 gets 30.
    line.append(column + 4 - line.size(), ' ');  // two columns of gap after the longest
    text += line + std::string(flag.description) + shortNameNote(flag.name) + "\n";
  }
  return text + helpNotes();
}

}  // namespace app
