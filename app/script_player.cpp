/*
 * Reads a play script, checks it whole, then performs it line by line against a running world.
 * loadScript() turns the file into ScriptLine records and refuses the first one that breaks the
 * command table, so a malformed script never steps a frame. playScript() hands the records to a
 * Player, which feeds the shared input, steps the world and compares what it finds. Player
 * converts numbers without checking them again, so its script must have passed loadScript().
 */
#include "app/script_player.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/script_state_commands.h"
#include "engine/device.h"
#include "engine/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace app {
namespace {

// Bounds of what a script may ask, so that no number becomes an undefined conversion and no
// file an unbounded read.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr std::size_t kMaxLineBytes = 4096;
constexpr double kMaxFramesPerLine = 10'000'000;  // about 46 hours at 60 frames a second
constexpr double kMaxWaitSeconds = 86'400;
constexpr double kMaxPixel = 65'536;  // beyond any window side the flags allow

// What the numeric arguments of a command must be.
struct NumberRule {
  const char* what;  // in the error line: "a number of <what> from 0 to <max>"
  double max;
  bool whole;
};

constexpr NumberRule kPixels{"pixels", kMaxPixel, false};
constexpr NumberRule kSeconds{"seconds", kMaxWaitSeconds, false};
constexpr NumberRule kFrames{"whole frames", kMaxFramesPerLine, true};
constexpr NumberRule kAmounts{"whole units", 1'000'000'000, true};

// One row per command, read only while loading. A new command needs a row here and a branch in
// Player::perform(), whose chain ends in success for a name it doesn't handle.
struct CommandShape {
  const char* name;
  int minWords;
  int maxWords;                       // -1: any
  const NumberRule* numbers = nullptr;  // for every argument; nullptr: words
};

constexpr CommandShape kCommands[] = {
    {"tap", 1, 1},      {"tap-at", 2, 2, &kPixels}, {"hold", 0, 0},        {"release", 0, 0},
    {"key", 1, 1},      {"wait", 1, 1, &kSeconds},  {"frames", 1, 1, &kFrames}, {"expect-text", 1, -1},
    {"expect-scene", 1, 1}, {"print", 1, 1}, {"set-currency", 2, 2, &kAmounts}, {"expect-color", 2, 2},
};

const CommandShape* findCommand(const std::string& name) {
  for (const CommandShape& shape : kCommands)
    if (name == shape.name) return &shape;
  return nullptr;
}

// The whole word must be consumed, so "12px" gives nothing, as does a value too large for a
// double.
std::optional<double> number(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string wholeText(double value) { return std::to_string(static_cast<long long>(value)); }

// Whether `word` is a number that `rule` allows; "nan", "inf", "-1" and "1e20" never are.
bool follows(const NumberRule& rule, const std::string& word) {
  std::optional<double> value = number(word);
  // Written as a negated range because NaN fails both comparisons and is thereby refused; "value <
  // 0 || value > max" would let it through.
  if (!value || !(*value >= 0 && *value <= rule.max)) return false;
  return !rule.whole || *value == std::floor(*value);
}

// Lives for one run() and keeps references, so the script, world, streams and callback must
// outlast that call.
class Player {
 public:
  Player(const Script& script, engine::World& world, float dt, std::ostream& out, std::ostream& err,
         const AfterFrame& afterFrame)
      : script_(script), world_(world), dt_(dt), out_(out), err_(err), afterFrame_(afterFrame) {}

  // Returns 1 at the first line that fails. A quit or an ending callback skips the remaining lines
  // and still returns 0, so expectations after that point are not checked.
  int run() {
    for (const ScriptLine& line : script_.lines) {
      // Set before perform(), since fail() reads the line number through it.
      line_ = &line;
      if (!perform(line)) return 1;
      if (world_.quitRequested() || ended_) break;
    }
    return 0;
  }

 private:
  // Always false, so that a command can report and give up in one return statement.
  bool fail(const std::string& why) {
    err_ << script_.file << ":" << line_->number << ": " << why << "\n";
    return false;
  }

  // Both conditions are tested before each step, so once the run has ended this does nothing. An
  // empty callback never ends it.
  void frames(long long count) {
    for (long long i = 0; i < count && !world_.quitRequested() && !ended_; ++i) {
      world_.step(dt_);
      ended_ = afterFrame_ && afterFrame_();
    }
  }

  glm::vec2 screenCentre() const {
    const engine::DeviceInfo& d = engine::device();
    return {static_cast<float>(d.screenWidth) / 2.0f, static_cast<float>(d.screenHeight) / 2.0f};
  }

  // A pointer press on one frame and its release on the next, as a quick tap.
  void click(glm::vec2 screenPoint) {
    engine::Input& input = engine::Input::shared();
    input.pressPointer(screenPoint);
    // The press needs a frame of its own; with both calls before one step, the world would not run
    // with the pointer down.
    frames(1);
    input.releasePointer();
    frames(1);
  }

  bool tapNode(const std::string& path) {
    engine::Node* node = world_.find(path);
    if (!node) return fail("no active node \"" + path + "\"");
    auto* rect = node->getComponent<engine::RectTransform>();
    engine::Canvas* canvas = engine::rootCanvasOf(*node);
    if (!rect || !canvas) return fail("\"" + path + "\" is not a UI node");
    // Goes through the pointer at the middle of the node's rectangle rather than calling the node,
    // so the canvas position is first converted to screen pixels.
    click(canvas->canvasToScreen(rect->worldRect().center()));
    return true;
  }

  bool expectText(const std::string& path, const std::string& expected) {
    engine::Node* node = world_.find(path);
    if (!node) return fail("no active node \"" + path + "\"");
    auto* text = node->getComponent<engine::Text>();
    if (!text) return fail("\"" + path + "\" has no text control");
    if (text->text != expected) return fail("expected \"" + expected + "\", the text is \"" + text->text + "\"");
    return true;
  }

  bool perform(const ScriptLine& line) {
    const std::string& c = line.command;
    engine::Input& input = engine::Input::shared();
    if (c == "tap") return tapNode(line.words[0]);
    if (c == "set-currency" || c == "expect-color") {
      // The casts to int fit because kAmounts stops at 1,000,000,000, below the 32-bit limit of
      // 2,147,483,647. Neither command steps a frame.
      std::optional<std::string> problem =
          c == "expect-color" ? expectMeshColor(world_, line.words[0], line.words[1])
                              : setCurrency(static_cast<int>(*number(line.words[0])), static_cast<int>(*number(line.words[1])));
      return problem ? fail(*problem) : true;
    }
    if (c == "tap-at") {
      click({static_cast<float>(*number(line.words[0])), static_cast<float>(*number(line.words[1]))});
    } else if (c == "hold") {
      // The pointer stays down through the following lines until a release, so "hold", "wait 2",
      // "release" is a long press.
      input.pressPointer(screenCentre());
      frames(1);
    } else if (c == "release") {
      input.releasePointer();
      frames(1);
    } else if (c == "key") {
      input.pressKey(line.words[0]);
      frames(1);
      input.releaseKey(line.words[0]);
      frames(1);
    } else if (c == "wait") {
      // Rounds to the nearest frame: at 60 frames a second, 0.5 seconds gives 30.5, cut to 30,
      // while 0.005 gives 0.8 and steps none.
      double count = *number(line.words[0]) / dt_ + 0.5;
      // Checked here because the loader doesn't know the frame time: 86,400 seconds passes its
      // rule, yet at 0.0001 a frame that is 864,000,000 frames. It must come before the cast
      // below.
      if (!(count <= kMaxFramesPerLine))
        return fail("wait " + line.words[0] + " is more than " + wholeText(kMaxFramesPerLine) +
                    " frames at this frame time");
      frames(static_cast<long long>(count));
    } else if (c == "frames") {
      frames(static_cast<long long>(*number(line.words[0])));
    } else if (c == "expect-text") {
      std::string path = line.words[0];
      // Taken from the raw rest of the line so that spacing survives: "Title Level  1" expects
      // "Level  1" with both spaces. Just one separator is skipped after the path; a path alone
      // expects an empty text.
      std::string expected = line.rest.size() > path.size() ? line.rest.substr(path.size() + 1) : std::string();
      return expectText(path, expected);
    } else if (c == "expect-scene") {
      if (world_.sceneName() != line.words[0])
        return fail("expected scene \"" + line.words[0] + "\", the scene is \"" + world_.sceneName() + "\"");
    } else if (c == "print") {
      engine::Node* node = world_.find(line.words[0]);
      if (!node) return fail("no active node \"" + line.words[0] + "\"");
      auto* text = node->getComponent<engine::Text>();
      // A node without a text control prints its path instead, which still shows that it was
      // found.
      out_ << line.words[0] << ": " << (text ? text->text : node->path()) << "\n";
    }
    return true;
  }

  const Script& script_;
  engine::World& world_;
  float dt_;
  std::ostream& out_;
  std::ostream& err_;
  const AfterFrame& afterFrame_;
  const ScriptLine* line_ = nullptr;
  bool ended_ = false;  // by afterFrame_: no more frames, no more lines
};

std::optional<std::string> checkLine(const ScriptLine& line) {
  const CommandShape* shape = findCommand(line.command);
  if (!shape) return "unknown command \"" + line.command + "\"";
  int count = static_cast<int>(line.words.size());
  // A negative maxWords means no upper limit, so the upper bound is compared only when it is zero
  // or more.
  if (count < shape->minWords || (shape->maxWords >= 0 && count > shape->maxWords))
    return "\"" + line.command + "\" takes " + std::to_string(shape->minWords) +
           (shape->maxWords == shape->minWords ? "" : " or more") + " argument(s)";
  if (const NumberRule* rule = shape->numbers)
    for (const std::string& word : line.words)
      if (!follows(*rule, word))
        return "\"" + word + "\" is not a number of " + rule->what + " from 0 to " + wholeText(rule->max);
  return std::nullopt;
}

// The whole file, or nothing with the reason: only a regular file of at most kMaxScriptBytes is
// read, so a device, a folder or a file that never ends cannot hold the run up.
std::optional<std::string> readScriptFile(const std::string& file, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // Tested before the file is opened, since opening a named pipe can block. A missing file passes
  // this check and gets the "cannot open" message below.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "the play script \"" + file + "\" is not a regular file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::exists(status) || !in) {
    error = "cannot open the play script \"" + file + "\"";
    return std::nullopt;
  }
  std::string text;
  char chunk[1 << 16];
  // Reads until the size exceeds the limit, so the text grows by at most one chunk past it. A file
  // of exactly 1,048,576 bytes gets one more, empty read and is accepted.
  while (text.size() <= kMaxScriptBytes && in) {
    in.read(chunk, sizeof chunk);
    // The last read usually comes up short and sets the fail bit, so the byte count decides what
    // is kept, and only bad() below counts as an error.
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = "cannot read the play script \"" + file + "\"";
    return std::nullopt;
  }
  if (text.size() > kMaxScriptBytes) {
    error = "the play script \"" + file + "\" is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::optional<Script> loadScript(const std::string& file, std::string& error) {
  std::optional<std::string> contents = readScriptFile(file, error);
  if (!contents) return std::nullopt;
  Script script{file, {}};
  std::istringstream in(*contents);
  std::string text;
  // Blank and comment lines are counted too, so the numbers in error messages match those in an
  // editor.
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.size() > kMaxLineBytes) {
      error = file + ":" + std::to_string(number) + ": the line is longer than " + std::to_string(kMaxLineBytes) +
              " bytes";
      return std::nullopt;
    }
    // Drops the carriage return of a CRLF file, which would otherwise end up in the text that
    // expect-text compares.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::size_t start = text.find_first_not_of(" \t");
    // A '#' starts a comment only as the first visible character; further along it belongs to the
    // arguments.
    if (start == std::string::npos || text[start] == '#') continue;
    ScriptLine line;
    line.number = number;
    std::istringstream words(text.substr(start));
    words >> line.command;
    // Searches past the command, so rest begins at the first argument: for "  tap A" start is 2,
    // the search begins at 5 and rest is "A".
    std::size_t restAt = text.find_first_not_of(" \t", start + line.command.size());
    line.rest = restAt == std::string::npos ? std::string() : text.substr(restAt);
    for (std::string word; words >> word;) line.words.push_back(word);
    if (auto problem = checkLine(line)) {
      error = file + ":" + std::to_string(number) + ": " + *problem;
      return std::nullopt;
    }
    script.lines.push_back(std::move(line));
  }
  return script;
}

int playScript(const Script& script, engine::World& world, float dt, std::ostream& out, std::ostream& err,
               const AfterFrame& afterFrame) {
  return Player(script, world, dt, out, err, afterFrame).run();
}

}  // namespace app
