// The pattern library: sorting by kind, the entrance-matched choice and its fallbacks, the
// strip arithmetic, the board recipe, the text pattern format and the shipped library.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "games/tiles/board_recipe.h"
#include "games/tiles/button_tile.h"
#include "games/tiles/door.h"
#include "games/tiles/pattern.h"
#include "games/tiles/pattern_loader.h"
#include "games/tiles/pattern_settings.h"
#include "games/tiles/pattern_text.h"
#include "games/tiles/tesk_ai_controller.h"
#include "tiles_fixture.h"

namespace tiles_test {
namespace {

using namespace Tesk;
using Type = Pattern::Type;
using Enemy = Pattern::EnemyType;

// Drives the pattern loader, the strip arithmetic, the board recipe and the text pattern reader
// with small libraries built in memory, then loads the shipped library. The loader fixture gives
// every test a fresh PatternLoader, and the fallback, warning and recipe fixtures build on it: a
// test files patterns with add(), asks the loader or chooseBoard for pieces and compares them by
// name. The text fixture stands apart and reads whole pattern files from string literals.
// PatternSettings and the shared random generator are global state, so a test that depends on them
// sets them first.
class LoaderTest : public TilesWorld {
 protected:
  void SetUp() override {
    TilesWorld::SetUp();
    loader = world->createNode("Loader")->addComponent<PatternLoader>();
  }
  // The fields are set before addPattern because the loader files a pattern by them in that very
  // call; the entrance test reads easyPatterns_Entrances straight after adding. The node stays in
  // owned until the test ends, and growing that vector moves only the unique_ptrs, so pointers
  // returned earlier remain valid.
  engine::Node* add(const std::string& name, Type type, int bottom = 0, int top = 0, int gridZ = 7,
                    Enemy enemy = Enemy::Easy, int enemyCount = 0) {
    auto node = std::make_unique<engine::Node>(name);
    auto* pattern = node->addComponent<Pattern>();
    pattern->type = type;
    pattern->bottomEntrances = bottom;
    pattern->topEntrances = top;
    pattern->gridZ = gridZ;
    pattern->enemyType = enemy;
    pattern->enemyCount = enemyCount;
    loader->addPattern(*node);
    owned.push_back(std::move(node));
    return owned.back().get();
  }
  // A null choice becomes "(none)", so a wrong result shows up as a readable name mismatch and not
  // as a crash.
  static std::string nameOf(const engine::Node* node) { return node ? node->name() : "(none)"; }

  PatternLoader* loader = nullptr;
  std::vector<std::unique_ptr<engine::Node>> owned;
};

// A refused library still counts as loaded: patternsLoaded turns true while usable() stays false,
// and the second LoadPatterns returns without logging or trying again. Code that wants pieces
// therefore has to ask usable(), not patternsLoaded.
TEST_F(LoaderTest, LoadsOnceAndRefusesALibraryWithoutStartConnectorOrEnd) {
  loader->patternLocation = "tiles/characters";  // templates, but no pattern among them
  engine::LogCapture capture;
  loader->LoadPatterns();
  loader->LoadPatterns();
  EXPECT_EQ(capture.count(engine::LogLevel::Info, "Loading Patterns..."), 1);
  EXPECT_EQ(capture.count(engine::LogLevel::Error, "is refused: it has no Start, Connector, End piece"), 1);
  EXPECT_TRUE(loader->patternsLoaded);
  EXPECT_FALSE(loader->usable());
  EXPECT_TRUE(loader->patterns.empty());
}

// Entrances are bit masks, and a piece fits when it shares at least one bit with the mask asked
// for. 2 shares none with 1 or 4, so the Connector steps in; 6 is 4 + 2, so it meets EasyFour (6 &
// 4 = 4) but not EasyOne (6 & 1 = 0).
TEST_F(LoaderTest, EntranceMatchedChoiceAndItsFallbackToAConnector) {
  add("Connector", Type::Connector);
  add("EasyOne", Type::Easy, 1);
  add("EasyFour", Type::Easy, 4);
  EXPECT_EQ(loader->easyPatterns_Entrances, (std::vector<int>{1, 4}));
  EXPECT_EQ(nameOf(loader->GetEasyPattern(2)), "Connector");
  // The choice among fitting pieces is random, so one draw could hit the right piece by luck;
  // twenty draws must all agree.
  for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(nameOf(loader->GetEasyPattern(6)), "EasyFour");
  std::set<std::string> seen;
  // Collects what turns up over many draws. If both pieces are equally likely, the chance that 50
  // draws miss one of them is 2 in 2^50, so the test does not need a fixed seed.
  for (int draw = 0; draw < 50; ++draw) seen.insert(nameOf(loader->GetEasyPattern(-1)));
  EXPECT_EQ(seen, (std::set<std::string>{"EasyOne", "EasyFour"}));
}

// A mask of 0 overlaps with nothing, so no concrete entrance can reach this piece. -1 cannot be
// handled as a mask with all bits set either, since -1 & 0 is still 0: it has to mean that the
// entrance is not checked.
TEST_F(LoaderTest, PieceWithoutBottomEntrancesIsChosenOnlyForAnyEntrance) {
  add("Connector", Type::Connector);
  add("Closed", Type::Hard, 0);
  EXPECT_EQ(nameOf(loader->GetHardPattern(7)), "Connector");
  EXPECT_EQ(nameOf(loader->GetHardPattern(-1)), "Closed");
}

// One library and the choice made from it. Each row needs a distinct name, because that name
// becomes part of the gtest test name.
struct FallbackCase {
  const char* name;
  std::vector<std::pair<Type, Enemy>> kinds;  // the library, besides a connector
  // A pointer to member, so a row can name the method under test directly; it is called through
  // the fixture's loader with ->*.
  engine::Node* (PatternLoader::*choose)(int);
  const char* expected;  // the name of the piece of that kind
};

class FallbackTest : public LoaderTest, public ::testing::WithParamInterface<FallbackCase> {};

// Every piece has bottom entrance 1 and the choice asks for 1, so the entrances always fit and
// only an empty kind can cause a fallback.
TEST_P(FallbackTest, EmptyKindsFallBackDownTheirChain) {
  add("Connector", Type::Connector);
  for (const auto& [type, enemy] : GetParam().kinds) {
    // The enumerator's value indexes the name table, so the expected names in the cases follow the
    // enumerators' spelling: Type::Enemy with Easy_Boss gives "EnemyEasy_Boss". The enemy part is
    // added for Type::Enemy alone, because for other types that field is mere filler.
    std::string name = std::string(engine::EnumNames<Type>::names[static_cast<std::size_t>(type)]);
    if (type == Type::Enemy) name += std::string(engine::EnumNames<Enemy>::names[static_cast<std::size_t>(enemy)]);
    add(name, type, 1, 1, 7, enemy);
  }
  EXPECT_EQ(nameOf((loader->*GetParam().choose)(1)), GetParam().expected);
}

// The chains run Hard, Medium, Easy, Connector, and likewise for enemies. Bosses step down through
// the lesser bosses first and reach plain enemies only after the easy boss: with an easy boss and
// a plain hard enemy at hand, the hard boss request gives the easy boss. Rows holding two kinds
// show that the nearest one wins, as when Hard finds both Medium and Easy and takes Medium.
INSTANTIATE_TEST_SUITE_P(
    Chains, FallbackTest,
    ::testing::Values(
        FallbackCase{"MediumToEasy", {{Type::Easy, Enemy::Easy}}, &PatternLoader::GetMediumPattern, "Easy"},
        FallbackCase{"HardToMedium", {{Type::Medium, Enemy::Easy}, {Type::Easy, Enemy::Easy}}, &PatternLoader::GetHardPattern, "Medium"},
        FallbackCase{"HardToEasy", {{Type::Easy, Enemy::Easy}}, &PatternLoader::GetHardPattern, "Easy"},
        FallbackCase{"EasyToConnector", {}, &PatternLoader::GetEasyPattern, "Connector"},
        FallbackCase{"EnemyEasyToConnector", {}, &PatternLoader::GetEnemyEasyPattern, "Connector"},
        FallbackCase{"EnemyMediumToEnemyEasy", {{Type::Enemy, Enemy::Easy}}, &PatternLoader::GetEnemyMediumPattern, "EnemyEasy"},
        FallbackCase{"EnemyHardToEnemyMedium", {{Type::Enemy, Enemy::Medium}, {Type::Enemy, Enemy::Easy}},
                     &PatternLoader::GetEnemyHardPattern, "EnemyMedium"},
        FallbackCase{"EnemyEasyBossToEnemyEasy", {{Type::Enemy, Enemy::Easy}}, &PatternLoader::GetEnemyEasyBossPattern, "EnemyEasy"},
        FallbackCase{"EnemyMediumBossToEnemyEasyBoss", {{Type::Enemy, Enemy::Easy_Boss}},
                     &PatternLoader::GetEnemyMediumBossPattern, "EnemyEasy_Boss"},
        FallbackCase{"EnemyHardBossToEnemyEasyBoss", {{Type::Enemy, Enemy::Easy_Boss}, {Type::Enemy, Enemy::Hard}},
                     &PatternLoader::GetEnemyHardBossPattern, "EnemyEasy_Boss"},
        FallbackCase{"EnemyHardBossToEnemyMediumBoss", {{Type::Enemy, Enemy::Medium_Boss}, {Type::Enemy, Enemy::Easy_Boss}},
                     &PatternLoader::GetEnemyHardBossPattern, "EnemyMedium_Boss"}),
    [](const auto& test) { return std::string(test.param.name); });

// A lambda without captures converts to this plain function pointer, which lets calls without an
// argument share one table.
struct WarningCase {
  engine::Node* (*choose)(PatternLoader& loader);
  const char* warning;
};

class PlainWarningTest : public LoaderTest, public ::testing::WithParamInterface<WarningCase> {};

// The loader is left empty on purpose. Unlike the difficulty kinds, which end at a Connector,
// these four have no substitute: the caller gets null and has to cope with it, and the log gets
// exactly one warning.
TEST_P(PlainWarningTest, EmptyPlainKindWarnsAndGivesNothing) {
  engine::LogCapture capture;
  EXPECT_EQ(GetParam().choose(*loader), nullptr);
  // Has to be fatal, since the next lines index the first entry.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(capture.lines()[0].text, GetParam().warning);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlainWarningTest,
                         ::testing::Values(WarningCase{[](PatternLoader& loader) { return loader.GetStartPattern(); }, "There are no Start patterns"},
                                           WarningCase{[](PatternLoader& loader) { return loader.GetConnectorPattern(); }, "There are no Connector patterns"},
                                           WarningCase{[](PatternLoader& loader) { return loader.GetEndPattern(); }, "There are no End patterns"},
                                           WarningCase{[](PatternLoader& loader) { return loader.GetIntroductoryPattern(); },
                                                       "There are no Introductory patterns"}));

// ---- strip and recipe

TEST(PatternStripTest, PiecesOfSevenSixSevenTowardsPlusZ) {
  // place() returns where the piece goes and moves edge on by its full length, so the order of
  // calls matters. Edge runs 0, 7, 13, 20. An odd piece sits half its length past the edge (0 +
  // 3.5, 13 + 3.5), an even one half a row less: 7 + 2.5 = 9.5, not 10.
  PatternStrip strip{0, 1};
  EXPECT_FLOAT_EQ(strip.place(7), 3.5f);
  EXPECT_FLOAT_EQ(strip.place(6), 9.5f);
  EXPECT_FLOAT_EQ(strip.place(7), 16.5f);
  EXPECT_FLOAT_EQ(strip.edge, 20);
}

TEST(PatternStripTest, TowardsMinusZTheSameRowsMirrored) {
  // The half-row shift of an even piece flips with the direction: from edge -7 the piece of six
  // goes to -7 - 2.5 = -9.5, and the edge still moves by six to -13.
  PatternStrip strip{0, -1};
  EXPECT_FLOAT_EQ(strip.place(7), -3.5f);
  EXPECT_FLOAT_EQ(strip.place(6), -9.5f);
  EXPECT_FLOAT_EQ(strip.edge, -13);
}

// The logarithm is to base 2 and rounds down, so the budget rises only at powers of two: 7 still
// gives 2, 8 gives 3, and 50 gives 5 because it lies between 32 and 64.
TEST(BoardRecipeTest, EnemyBudgetIsTheTruncatedLogarithm) {
  const std::map<int, int> budgets{{1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {50, 5}};
  for (const auto& [n, budget] : budgets) EXPECT_EQ(enemyBudget(n), budget) << n;
}

class RecipeTest : public LoaderTest {
 protected:
  // All joining entrances use bit 1, so pieces always fit together and no Connector is needed for
  // a mismatch. There is no plain hard enemy and no medium boss: a request for either shows up as
  // EnemyMedium or EnemyEasyBoss through the loader's fallback, which the tier cases must allow
  // for.
  void library() {
    add("Start", Type::Start, 0, 1);
    add("Connector", Type::Connector, 1, 1);
    add("End", Type::End, 1, 0);
    add("Easy", Type::Easy, 1, 1);
    add("Medium", Type::Medium, 1, 1);
    add("Hard", Type::Hard, 1, 1);
    add("EnemyEasy", Type::Enemy, 1, 1, 7, Enemy::Easy, 1);
    add("EnemyEasyBoss", Type::Enemy, 1, 1, 7, Enemy::Easy_Boss, 1);
    add("EnemyMedium", Type::Enemy, 1, 1, 7, Enemy::Medium, 1);
    add("EnemyHardBoss", Type::Enemy, 1, 1, 7, Enemy::Hard_Boss, 1);
  }
  // Gives the names in the order chooseBoard lays the pieces. Without a recipe argument the
  // BoardRecipe defaults apply, and the tier tests rely on those.
  std::vector<std::string> board(int n, BoardRecipe recipe = {}) {
    std::vector<std::string> names;
    for (engine::Node* piece : chooseBoard(*loader, n, recipe)) names.push_back(nameOf(piece));
    return names;
  }
};

// Pieces are added until the rows reach the minimum length: Start makes 7, the first Easy 14, the
// second 21, which is past 20. The End comes after that and does not count towards the length.
// Board 1 has an enemy budget of 0, so both middles must be plain.
TEST_F(RecipeTest, TwentyRowsOfSevenRowPiecesMakeStartTwoMiddlesAndEnd) {
  library();
  const std::vector<std::string> pieces = board(1);
  EXPECT_EQ(pieces, (std::vector<std::string>{"Start", "Easy", "Easy", "End"})) << "n = 1 spends no enemies";
}

// With no rows to fill, not even the Start is laid, while the End is still added. This fixes the
// rule that Start counts towards the length and End does not.
TEST_F(RecipeTest, BoardOfNoLengthIsTheEndAlone) {
  library();
  EXPECT_EQ(board(3, BoardRecipe{.minBoardLength = 0}), (std::vector<std::string>{"End"}));
}

// A board number with every middle piece it may show. The set is an upper bound: a piece outside
// it fails the test, but one that never appears does not.
struct TierCase {
  int n;
  std::set<std::string> allowed;  // the middle pieces the recipe may choose
};

class TierTest : public RecipeTest, public ::testing::WithParamInterface<TierCase> {};

// easyDifficultyIndex 5, mediumDifficultyIndex 10, bosses every 5th board.
TEST_P(TierTest, MiddlePiecesComeFromTheBoardsTier) {
  library();
  // Reseeding the shared generator makes each run repeatable, and forty seeds cover many different
  // boards, so a piece from a wrong tier has little chance to stay unseen.
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    engine::Random::shared().seed(seed);
    const std::vector<std::string> pieces = board(GetParam().n);
    // Guarantees at least one middle piece; without it the loop below could check nothing and
    // still pass.
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces.front(), "Start");
    EXPECT_EQ(pieces.back(), "End");
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) EXPECT_TRUE(GetParam().allowed.contains(pieces[i])) << pieces[i];
  }
}

// Boards 4 and 5 lie on either side of the first index: Easy turns to Medium, and 5 is also a boss
// board. Board 12, though past 10, still gets Medium, while 15, which is 5 + 10, gets Hard. The
// boss has its own steps: 15 and 20 both use Hard pieces, but only 20 brings the hard boss. Board
// 16 is hard without a boss, and its enemy is EnemyMedium.
INSTANTIATE_TEST_SUITE_P(Tiers, TierTest,
                         ::testing::Values(TierCase{1, {"Easy"}}, TierCase{4, {"Easy", "EnemyEasy"}},
                                           TierCase{5, {"Medium", "EnemyEasyBoss"}},
                                           TierCase{12, {"Medium", "EnemyMedium"}},
                                           TierCase{15, {"Hard", "EnemyEasyBoss"}},
                                           TierCase{20, {"Hard", "EnemyHardBoss"}},
                                           TierCase{16, {"Hard", "EnemyMedium"}}));

// ---- text patterns

class PatternTextTest : public TilesWorld {
 protected:
  // The settings are static and other tests write them too, so they are set anew for each test;
  // the positions expected below depend on a tile size of 2. A legend that fails to parse ends the
  // set-up with a fatal failure, and gtest then skips the test body.
  void SetUp() override {
    TilesWorld::SetUp();
    PatternSettings::tiledSize = 2;
    PatternSettings::playerYOffset = 0.8f;
    std::string error;
    ASSERT_TRUE(readLegend(". = tiles/tiles/floor.json\n# = tiles/tiles/wall.json\n"
                           "k = tiles/tiles/floor.json + tiles/characters/skeleton.json\n"
                           "B = tiles/tiles/button.json\nD = tiles/tiles/door.json\n",
                           legend, error))
        << error;
  }
  // The file name serves twice: without its extension it names the resulting node, and in full it
  // starts every error line. gridX is the number of cells each row must have.
  std::unique_ptr<engine::Node> read(const std::string& text, int gridX = 3) {
    return readPatternText(text, "test.pattern", legend, world->resources(), gridX);
  }
  Legend legend;
};

// The two entrance lines show both notations: ".X." marks the middle column and gives 2, while a
// plain number such as 5 is taken as the mask itself.
TEST_F(PatternTextTest, GridBecomesTilesAtTheirCellsUnderAPattern) {
  auto piece = read("kind: Easy\ngridZ: 3\ntopEntrances: .X.\nbottomEntrances: 5\nenemyCount: 1\n"
                    "legend:\n  z = tiles/tiles/wall.json\ngrid:\nz..\n.k \nBD#\n");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->name(), "test");
  const auto* pattern = piece->getComponent<Pattern>();
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->type, Type::Easy);
  EXPECT_EQ(pattern->gridZ, 3);
  EXPECT_EQ(pattern->topEntrances, 2);
  EXPECT_EQ(pattern->bottomEntrances, 5);
  EXPECT_EQ(pattern->enemyCount, 1);
  // 8 cells (one hole) and the skeleton; the first column is +x, the first row -z.
  ASSERT_EQ(piece->childCount(), 9u);
  EXPECT_EQ(piece->child(0)->name(), "Wall");
  EXPECT_EQ(piece->child(0)->transform().localPosition, glm::vec3(2, 0, -2));
  EXPECT_EQ(piece->child(2)->transform().localPosition, glm::vec3(-2, 0, -2));
  // Children follow the text row by row, and a cell with two templates adds two children in legend
  // order. Row one gives 0 to 2; row two gives floor 3, then k's floor 4 and skeleton 5, and its
  // blank nothing; the button is 6, the door 7 and the wall 8.
  engine::Node* skeleton = piece->child(5);
  ASSERT_NE(skeleton->getComponent<TeskAIController>(), nullptr);
  EXPECT_EQ(skeleton->transform().localPosition, glm::vec3(0, 0.8f, 0)) << "characters stand on their cell";
  auto* button = piece->child(6)->getComponent<ButtonTile>();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->switchConnectedTiles.size(), 1u);
  // The text states no link between B and D; reading the piece connects the button to the door in
  // the same grid.
  EXPECT_EQ(button->switchConnectedTiles[0].get(), piece->child(7)->getComponent<Door>());
}

// The JSON after a legend entry is keyed by component name and sets fields on the copies made for
// that cell. In the row ".s." child 0 is the first floor, child 1 the floor under s and child 2
// the skeleton that carries the controller.
TEST_F(PatternTextTest, LegendFieldsReachTheCopies) {
  auto piece = read("kind: Connector\ngridZ: 1\nlegend:\n  s = tiles/tiles/floor.json + tiles/characters/skeleton.json "
                    "{\"TeskAIController\": {\"movementDelay\": 0.25}}\ngrid:\n.s.\n");
  ASSERT_NE(piece, nullptr);
  EXPECT_FLOAT_EQ(piece->child(2)->getComponent<TeskAIController>()->movementDelay, 0.25f);
}

// The reason is only a part of the expected message, so a row states what matters, including the
// line number where the reader reports one.
struct RefusalCase {
  const char* name;
  const char* text;
  const char* reason;
};

class RefusalTest : public PatternTextTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused file gives null and exactly one error line, so a single mistake must not set off
// follow-up messages. Every message starts its location with the file name, even where no line
// number is expected.
TEST_P(RefusalTest, BadFileIsSkippedWithOneLineNamingWhereAndWhy) {
  engine::LogCapture capture;
  EXPECT_EQ(read(GetParam().text), nullptr);
  ASSERT_EQ(capture.lines().size(), 1u) << capture.lines()[0].text;
  EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(capture.lines()[0].text.find(GetParam().reason), std::string::npos) << capture.lines()[0].text;
  EXPECT_NE(capture.lines()[0].text.find("test.pattern:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusalTest,
    ::testing::Values(RefusalCase{"UnknownKind", "kind: Tricky\ngridZ: 1\ngrid:\n...\n", "test.pattern:1: unknown kind \"Tricky\""},
                      RefusalCase{"NoKind", "gridZ: 1\ngrid:\n...\n", "names no kind"},
                      RefusalCase{"TooManyRows", "kind: Easy\ngridZ: 1\ngrid:\n...\n...\n", "the grid has 2 rows, gridZ says 1"},
                      RefusalCase{"RowsOverTheLimit", "kind: Easy\ngridZ: 99\ngrid:\n...\n", "gridZ must be 1 to 40"},
                      RefusalCase{"NarrowRow", "kind: Easy\ngridZ: 2\ngrid:\n...\n..\n", "test.pattern:5: a row has 2 cells"},
                      RefusalCase{"MaskWiderThanThePiece", "kind: Easy\ngridZ: 1\ntopEntrances: 8\ngrid:\n...\n",
                                  "topEntrances must be 0 to 7"},
                      RefusalCase{"NegativeEnemies", "kind: Easy\ngridZ: 1\nenemyCount: -1\ngrid:\n...\n", "enemyCount must be 0 to 20"},
                      RefusalCase{"UnknownCell", "kind: Easy\ngridZ: 1\ngrid:\n.?.\n", "test.pattern:4: the legend has no \"?\""},
                      RefusalCase{"MissingTemplate", "kind: Easy\ngridZ: 1\nlegend:\n  m = tiles/tiles/nothing.json\ngrid:\n.m.\n",
                                  "names the template tiles/tiles/nothing.json, which is missing"},
                      RefusalCase{"FieldOfNoComponent",
                                  "kind: Easy\ngridZ: 1\nlegend:\n  m = tiles/tiles/floor.json {\"Spikes\": {\"phaseTime\": 1}}\ngrid:\n.m.\n",
                                  "has no Spikes"},
                      RefusalCase{"UnknownHeaderKey", "kind: Easy\nlength: 3\ngridZ: 1\ngrid:\n...\n", "unknown key \"length\""}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- the shipped library

TEST_F(LoaderTest, ShippedLibraryHoldsEveryKindTheRecipeAndFallbacksUse) {
  // Set before loading, because these statics would otherwise keep whatever an earlier test left
  // in them.
  PatternSettings::tiledSize = 2;
  PatternSettings::gridX = 7;
  PatternSettings::playerYOffset = 0.8f;
  loader->patternLocation = "tiles/patterns";
  engine::LogCapture capture;
  loader->LoadPatterns();
  // A bad file is skipped, not fatal, so the size checks below could pass without it. This loop
  // makes any refused file fail the test and prints its reason.
  for (const auto& line : capture.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  EXPECT_TRUE(loader->usable());
  // Lower bounds, so patterns can be added without touching the test.
  EXPECT_GE(loader->startPatterns.size(), 1u);
  EXPECT_GE(loader->connectorPatterns.size(), 1u);
  EXPECT_GE(loader->endPatterns.size(), 1u);
  EXPECT_GE(loader->introductoryPatterns.size(), 1u);
  EXPECT_GE(loader->easyPatterns.size(), 4u);
  EXPECT_GE(loader->mediumPatterns.size(), 4u);
  EXPECT_GE(loader->hardPatterns.size(), 3u);
  // Each enemy kind needs a piece of its own, although the fallbacks could cover for an empty one.
  // The list holds addresses so that the loader's lists are not copied.
  for (const auto* kind : {&loader->enemyEasyPatterns, &loader->enemyEasyBossPatterns, &loader->enemyMediumPatterns,
                           &loader->enemyMediumBossPatterns, &loader->enemyHardPatterns, &loader->enemyHardBossPatterns})
    EXPECT_FALSE(kind->empty());
  // Every Start piece has to contain a start tile with its symbol, not just one of them.
  for (const auto& original : loader->startPatterns) EXPECT_NE(original->findByPath("Start/Visual/Start_Symbol"), nullptr);
}

}  // namespace
}  // namespace tiles_test
