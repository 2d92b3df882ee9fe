// Board checker: builds the boards of the tile game's board levels from the shipped pattern
// library, for every level and many seeds, and reports how many fail to chain or to lead from
// the start cell to a goal cell. Exit status 1 when any does.
//
//   board_checker [--assets DIR] [--levels N] [--seeds N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/random.h"
#include "engine/world.h"
#include "games/tiles/board_check.h"
#include "games/tiles/board_recipe.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/register_tiles.h"

namespace {

int numberAfter(int& i, int argc, char** argv) {
  if (i + 1 >= argc) {
    std::fprintf(stderr, "board_checker: %s needs a number\n", argv[i]);
    std::exit(2);
  }
  const int value = std::atoi(argv[++i]);
  if (value < 1) {
    std::fprintf(stderr, "board_checker: %s needs a whole number of at least 1\n", argv[i - 1]);
    std::exit(2);
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = KELTO_DEFAULT_ASSETS_DIR;
  int levels = 50, seeds = 1000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else if (std::strcmp(argv[i], "--levels") == 0) {
      levels = numberAfter(i, argc, argv);
    } else if (std::strcmp(argv[i], "--seeds") == 0) {
      seeds = numberAfter(i, argc, argv);
    } else {
      std::fprintf(stderr, "board_checker: unknown argument %s\nusage: board_checker [--assets DIR] [--levels N] [--seeds N]\n", argv[i]);
      return 2;
    }
  }
  registerTilesComponents();
  engine::World world({.assetsRoot = assets});
  Tesk::PatternSettings::PatternSettingsLoad(world.resources());
  auto* loader = world.createNode("PatternLoader")->addComponent<Tesk::PatternLoader>();
  loader->patternLocation = "tiles/patterns";
  loader->LoadPatterns();
  if (!loader->usable()) return 1;
  Tesk::BoardChecker checker(Tesk::PatternSettings::gridX);
  const Tesk::BoardRecipe recipe{.minBoardLength = 13};
  int failures = 0;
  for (int level = 1; level <= levels; ++level) {
    int unchained = 0, unreachable = 0, longest = 0;
    for (int seed = 0; seed < seeds; ++seed) {
      engine::Random::shared().seed(static_cast<std::uint32_t>(seed * 131 + level));
      const Tesk::BoardCheck result = checker.check(Tesk::chooseBoard(*loader, level, recipe));
      unchained += result.chained ? 0 : 1;
      unreachable += result.reachable ? 0 : 1;
      longest = std::max(longest, result.rows);
    }
    std::printf("level %2d: %d boards, %d not chained, %d without a path, longest %d rows\n", level, seeds, unchained,
                unreachable, longest);
    failures += unchained + unreachable;
  }
  world.shutdown();
  std::printf("%s: %d failing boards of %d\n", failures == 0 ? "ok" : "FAILED", failures, levels * seeds);
  return failures == 0 ? 0 : 1;
}
