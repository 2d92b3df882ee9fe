/*
 * Checks parseOptions against two tables of command lines, then checks the help text for the same
 * flags. A row of the first table changes a default Options into the expected one, and the
 * comparison goes through sameOptions, so a flag that disturbs another compared field fails as
 * well. A row of the second table gives the whole error message, and the options must come back as
 * the defaults. The help tests work on the text alone: where each flag stands, how the
 * descriptions line up and which facts are stated.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/device.h"
#include <string>
#include <vector>

namespace app {
namespace {

// Takes a vector, which the rows of both tables hold. The views point at string literals, so they
// stay valid for the whole test.
ParseResult parse(std::vector<std::string_view> args) { return parseOptions(args); }

// A field takes part in the two tables when it is compared here, so a new option needs its own
// term. The comparison of dt is exact: the parsed text must give the same double as the literal in
// the row.
bool sameOptions(const Options& a, const Options& b) {
  return a.help == b.help && a.headless == b.headless && a.frames == b.frames && a.dt == b.dt &&
         a.scene == b.scene && a.dataDir == b.dataDir && a.assetsDir == b.assetsDir &&
         a.seed == b.seed && a.lang == b.lang && a.deviceId == b.deviceId &&
         a.dumpTree == b.dumpTree && a.size == b.size && a.fullscreen == b.fullscreen &&
         a.screenshot == b.screenshot && a.atFrame == b.atFrame && a.fps == b.fps &&
         a.today == b.today && a.ads == b.ads && a.adsEndpoint == b.adsEndpoint &&
         a.spreadEndpoint == b.spreadEndpoint;
}

// The row states what its flags change and leaves the rest to the defaults, so a changed default
// does not mean editing the table.
struct GoodCase {
  std::vector<std::string_view> args;
  std::function<void(Options&)> expect;  // turns the defaults into the expected options
};

// The rows sit on the edges of what is accepted: 0 and the largest signed 64-bit number for
// --frames, 1e-4 and 1 for --dt, 0 and 4294967295 for --seed, 1 and 8192 for a side of --size, and
// a leap day for --today.
TEST(Options, GoodCommandLines) {
  // Rows also fix the syntax. A value may follow as the next argument or after "=". The split is
  // at the first "=", so "--device-id=a=b" gives "a=b". Spaces inside a value are kept, and a
  // repeated flag takes its last value: "--frames 1 --frames 2" gives 2.
  const std::vector<GoodCase> cases = {
      {{}, [](Options&) {}},
      {{"--help"}, [](Options& o) { o.help = true; }},
      {{"-h"}, [](Options& o) { o.help = true; }},
      {{"--headless", "-h"}, [](Options& o) { o.headless = o.help = true; }},
      {{"--headless"}, [](Options& o) { o.headless = true; }},
      {{"--dump-tree"}, [](Options& o) { o.dumpTree = true; }},
      {{"--frames", "60"}, [](Options& o) { o.frames = 60; }},
      {{"--frames=60"}, [](Options& o) { o.frames = 60; }},
      {{"--frames", "0"}, [](Options& o) { o.frames = 0; }},
      {{"--frames=9223372036854775807"}, [](Options& o) { o.frames = 9223372036854775807LL; }},
      {{"--dt", "0.02"}, [](Options& o) { o.dt = 0.02; }},
      {{"--dt=1"}, [](Options& o) { o.dt = 1.0; }},
      {{"--dt", "1e-3"}, [](Options& o) { o.dt = 0.001; }},
      {{"--dt", "1e-4"}, [](Options& o) { o.dt = 1e-4; }},
      {{"--scene", "Menu"}, [](Options& o) { o.scene = "Menu"; }},
      {{"--scene=Game Tiles"}, [](Options& o) { o.scene = "Game Tiles"; }},
      {{"--data-dir", "/tmp/kelto data"}, [](Options& o) { o.dataDir = "/tmp/kelto data"; }},
      {{"--assets=../assets"}, [](Options& o) { o.assetsDir = "../assets"; }},
      {{"--seed", "0"}, [](Options& o) { o.seed = 0u; }},
      {{"--seed=4294967295"}, [](Options& o) { o.seed = 4294967295u; }},
      {{"--lang", "zh"}, [](Options& o) { o.lang = "zh"; }},
      {{"--lang=en"}, [](Options& o) { o.lang = "en"; }},
      {{"--device-id", "abc-123"}, [](Options& o) { o.deviceId = "abc-123"; }},
      {{"--device-id=a=b"}, [](Options& o) { o.deviceId = "a=b"; }},
      {{"--frames", "1", "--frames", "2"}, [](Options& o) { o.frames = 2; }},
      {{"--size", "720x1280"}, [](Options& o) { o.size = {720, 1280}; }},
      {{"--size=1x8192"}, [](Options& o) { o.size = {1, 8192}; }},
      {{"--fullscreen"}, [](Options& o) { o.fullscreen = true; }},
      {{"--screenshot", "shot.png"}, [](Options& o) { o.screenshot = "shot.png"; }},
      {{"--at-frame", "0"}, [](Options& o) { o.atFrame = 0; }},
      {{"--at-frame=120"}, [](Options& o) { o.atFrame = 120; }},
      {{"--fps", "30"}, [](Options& o) { o.fps = 30; }},
      {{"--fps=0"}, [](Options& o) { o.fps = 0; }},
      {{"--ads", "skipped"}, [](Options& o) { o.ads = "skipped"; }},
      {{"--ads=none"}, [](Options& o) { o.ads = "none"; }},
      {{"--ads-endpoint", "http://127.0.0.1:8080/ads"}, [](Options& o) { o.adsEndpoint = "http://127.0.0.1:8080/ads"; }},
      {{"--spread-endpoint=https://example.test/next"}, [](Options& o) { o.spreadEndpoint = "https://example.test/next"; }},
      {{"--today", "2026-12-26"}, [](Options& o) { o.today = "2026-12-26"; }},
      {{"--today=2024-02-29"}, [](Options& o) { o.today = "2024-02-29"; }},
      {{"--headless", "--frames", "600", "--dt=0.05", "--scene", "Boot", "--seed", "7",
        "--lang", "en", "--data-dir", "d", "--assets", "a", "--device-id", "x", "--dump-tree"},
       [](Options& o) {
         // Many flags at once, mixing both ways of giving a value. It shows that each flag takes
         // exactly its own value and leaves the next argument alone.
         o.headless = true;
         o.frames = 600;
         o.dt = 0.05;
         o.scene = "Boot";
         o.seed = 7u;
         o.lang = "en";
         o.dataDir = "d";
         o.assetsDir = "a";
         o.deviceId = "x";
         o.dumpTree = true;
       }},
  };
  for (const GoodCase& c : cases) {
    // The command line put back together, so that a failure names its row.
    std::string line;
    for (std::string_view arg : c.args) line += std::string(arg) + " ";
    ParseResult result = parse(c.args);
    EXPECT_TRUE(result.ok()) << line << "-> " << result.error;
    // Starts again from the defaults for each row, so no row sees the changes of another.
    Options expected;
    c.expect(expected);
    EXPECT_TRUE(sameOptions(result.options, expected)) << line;
  }
}

// The error is compared in full, without the program name that the executable puts in front of it.
struct BadCase {
  std::vector<std::string_view> args;
  std::string error;
};

// An argument beginning with two dashes is not taken as a value, so "--frames --headless" lacks
// one. A single dash is: "-0.5" after --dt is read as the value and then refused for its range.
// Switches such as --headless refuse a value, and an unknown flag is named without its "=" part.
TEST(Options, BadCommandLinesGiveOneLineAndDefaultOptions) {
  // Numbers must fill the whole text, so "+5", " 5", "1.5" and "0.1s" are refused. Too large a
  // number is an error and is not cut to the limit: 4294967296 is one above the largest seed, and
  // 1e400 does not fit a double. 0.0000999 lies just under the smallest --dt. Days are checked
  // against the calendar, so 2025-02-29 is refused because 2025 is no leap year.
  const std::vector<BadCase> cases = {
      {{"--bogus"}, "unknown flag \"--bogus\""},
      {{"--bogus=1"}, "unknown flag \"--bogus\""},
      {{"--"}, "unknown flag \"--\""},
      {{"--Frames", "1"}, "unknown flag \"--Frames\""},
      {{"scene"}, "unexpected argument \"scene\""},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames="}, "--frames needs a value"},
      {{"--frames", "--headless"}, "--frames needs a value"},
      {{"--frames", "abc"}, "--frames: \"abc\" is not a whole number >= 0"},
      {{"--frames=-1"}, "--frames: \"-1\" is not a whole number >= 0"},
      {{"--frames", "+5"}, "--frames: \"+5\" is not a whole number >= 0"},
      {{"--frames", "1.5"}, "--frames: \"1.5\" is not a whole number >= 0"},
      {{"--today", "2026-13-01"}, "--today: \"2026-13-01\" is not a calendar day YYYY-MM-DD"},
      {{"--today", "2025-02-29"}, "--today: \"2025-02-29\" is not a calendar day YYYY-MM-DD"},
      {{"--today", "2026-04-31"}, "--today: \"2026-04-31\" is not a calendar day YYYY-MM-DD"},
      {{"--today", "2026-00-10"}, "--today: \"2026-00-10\" is not a calendar day YYYY-MM-DD"},
      {{"--today", "2026-1-01"}, "--today: \"2026-1-01\" is not a calendar day YYYY-MM-DD"},
      {{"--today", "26-12-25"}, "--today: \"26-12-25\" is not a calendar day YYYY-MM-DD"},
      {{"--today", "2026-12-25x"}, "--today: \"2026-12-25x\" is not a calendar day YYYY-MM-DD"},
      {{"--today", "2026/12/25"}, "--today: \"2026/12/25\" is not a calendar day YYYY-MM-DD"},
      {{"--today", "-026-12-25"}, "--today: \"-026-12-25\" is not a calendar day YYYY-MM-DD"},
      {{"--today"}, "--today needs a value"},
      {{"--frames", " 5"}, "--frames: \" 5\" is not a whole number >= 0"},
      {{"--frames", "99999999999999999999"},
       "--frames: \"99999999999999999999\" is not a whole number >= 0"},
      {{"--dt", "0"}, "--dt: \"0\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt", "-0.5"}, "--dt: \"-0.5\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt=1.5"}, "--dt: \"1.5\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt=nan"}, "--dt: \"nan\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt=inf"}, "--dt: \"inf\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt=0.1s"}, "--dt: \"0.1s\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt", "0.0000999"}, "--dt: \"0.0000999\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt=1e-300"}, "--dt: \"1e-300\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt=4.9e-324"}, "--dt: \"4.9e-324\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt=1e400"}, "--dt: \"1e400\" is not a number of seconds from 0.0001 to 1"},
      {{"--dt=-inf"}, "--dt: \"-inf\" is not a number of seconds from 0.0001 to 1"},
      {{"--seed", "4294967296"}, "--seed: \"4294967296\" is not a whole number from 0 to 4294967295"},
      {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 4294967295"},
      {{"--lang", "fr"}, "--lang: \"fr\" is not one of zh, en"},
      {{"--lang=ZH"}, "--lang: \"ZH\" is not one of zh, en"},
      {{"--lang", "zh|en"}, "--lang: \"zh|en\" is not one of zh, en"},
      {{"--lang"}, "--lang needs a value"},
      {{"--scene="}, "--scene needs a value"},
      {{"--device-id"}, "--device-id needs a value"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--assets", "--scene", "x"}, "--assets needs a value"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"-h=1"}, "-h takes no value"},
      {{"-x"}, "unknown flag \"-x\""},
      {{"--headless", "--frames", "10", "--bogus"}, "unknown flag \"--bogus\""},
      {{"--size", "540"}, "--size: \"540\" is not a size WxH of 1 to 8192 pixels each way"},
      {{"--size", "0x960"}, "--size: \"0x960\" is not a size WxH of 1 to 8192 pixels each way"},
      {{"--size", "540x8193"}, "--size: \"540x8193\" is not a size WxH of 1 to 8192 pixels each way"},
      {{"--size", "540X960"}, "--size: \"540X960\" is not a size WxH of 1 to 8192 pixels each way"},
      {{"--size", "-5x10"}, "--size: \"-5x10\" is not a size WxH of 1 to 8192 pixels each way"},
      {{"--size", "5x10x2"}, "--size: \"5x10x2\" is not a size WxH of 1 to 8192 pixels each way"},
      {{"--size"}, "--size needs a value"},
      {{"--fullscreen=1"}, "--fullscreen takes no value"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--at-frame", "-1"}, "--at-frame: \"-1\" is not a whole number >= 0"},
      {{"--fps", "sixty"}, "--fps: \"sixty\" is not a whole number >= 0"},
      {{"--ads", "watched"}, "--ads: \"watched\" is not one of rewarded, skipped, failed, none"},
      {{"--ads-endpoint", "ftp://host/ads"}, "--ads-endpoint: \"ftp://host/ads\" is not an http:// or https:// address with a host"},
      {{"--ads-endpoint", "http://"}, "--ads-endpoint: \"http://\" is not an http:// or https:// address with a host"},
      {{"--spread-endpoint", "http://a b/"}, "--spread-endpoint: \"http://a b/\" is not an http:// or https:// address with a host"},
      {{"--spread-endpoint", "https:///next"}, "--spread-endpoint: \"https:///next\" is not an http:// or https:// address with a host"},
      {{"--ads-endpoint"}, "--ads-endpoint needs a value"},
  };
  for (const BadCase& c : cases) {
    // Names the row in a failure message; an empty value or a leading space can be hard to spot
    // otherwise.
    std::string line;
    for (std::string_view arg : c.args) line += std::string(arg) + " ";
    ParseResult result = parse(c.args);
    EXPECT_FALSE(result.ok()) << line;
    EXPECT_EQ(result.error, c.error) << line;
    // The message is meant to be printed as one line, and it quotes what the user typed.
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << line;
    // Flags read before the bad one must not show through: in "--headless --frames 10 --bogus"
    // both good flags are dropped, and headless is false again.
    EXPECT_TRUE(sameOptions(result.options, Options{})) << line;
  }
}

// The text after a flag is part of the check, so the help must show the kind of value and, for
// --lang and --ads, the full list of choices.
TEST(Options, HelpListsEveryFlagOnItsOwnLine) {
  std::string help = helpText();
  for (const char* flag : {"--help", "--headless", "--frames N", "--dt SECONDS", "--scene NAME",
                           "--data-dir DIR", "--assets DIR", "--seed N", "--lang zh|en",
                           "--device-id TEXT", "--dump-tree", "--size WxH", "--fullscreen",
                           "--screenshot FILE", "--at-frame N", "--fps N", "--ads rewarded|skipped|failed|none",
                           "--ads-endpoint URL", "--spread-endpoint URL"}) {
    // The line break ties the flag to the start of a line, where a mention inside a description
    // does not count. The space after it keeps a longer word from matching.
    std::size_t at = help.find(std::string("\n  ") + flag + " ");
    EXPECT_NE(at, std::string::npos) << flag;
  }
  // The help ends its last line itself, so what is printed next starts on a new one.
  EXPECT_EQ(help.back(), '\n');
  // Every description starts in the same column, after a gap of at least two spaces.
  std::size_t column = std::string::npos;
  // Visits each line that begins with a long flag. The match starts at the line break, so
  // searching again from start + 1 finds the next line and not the same one.
  for (std::size_t start = help.find("\n  --"); start != std::string::npos;
       start = help.find("\n  --", start + 1)) {
    // Steps over the line break, so that offsets are counted from the first character of the line.
    std::size_t lineStart = start + 1;
    // Skips the two spaces of the indent, which would otherwise be taken for the gap. The single
    // space in "--fps N" is no gap either, as two in a row are needed.
    std::size_t gap = help.find("  ", lineStart + 2);
    // The first character after the gap is where the description starts. For example, "  --fps N"
    // is 9 characters long, so with 5 spaces after it the offset is 14; a longer flag needs fewer
    // spaces to reach the same column.
    std::size_t offset = help.find_first_not_of(' ', gap) - lineStart;
    // The first flag line sets the column, and the later ones are measured against it. This way
    // the width can change without editing the test.
    if (column == std::string::npos) column = offset;
    // On failure, shows the line that is out of step, cut at its line break.
    EXPECT_EQ(offset, column) << help.substr(lineStart, help.find('\n', lineStart) - lineStart);
  }
}

// The folder after "here:" depends on the user and the environment, so it is worked out in this
// process and not written down. The line breaks inside the facts are part of the check: they fix
// where the signal names wrap and put each exit status at the start of its own line. Rewrapping
// the help text therefore means changing these strings too.
TEST(Options, HelpSaysWhereTheFoldersAreAndWhatTheExitStatusesMean) {
  std::string help = helpText();
  // Each entry is made a std::string because the loop's list needs one type, and the entry with
  // the data folder is put together at run time.
  for (std::string fact : {std::string("(-h too)"), std::string("$KELTO_DATA_DIR"), std::string("$KELTO_ASSETS_DIR"),
                           std::string("~/.local/share/keltokit"), "here: " + engine::persistentDataPath().string() + "\n",
                           std::string(KELTO_SOURCE_DIR "/assets"), std::string("without --frames, until interrupted"),
                           std::string("SIGINT, SIGTERM\nor SIGHUP"), std::string("keltokit.sav"),
                           std::string("\n  0  a clean end"), std::string("\n  1  the run failed"),
                           std::string("\n  2  a bad command line")})
    EXPECT_NE(help.find(fact), std::string::npos) << fact << "\n" << help;
}

}  // namespace
}  // namespace app
