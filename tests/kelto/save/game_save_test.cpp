/*
 * Exercises the save record in memory, without files or JSON. Small sample structs feed the check
 * that a field list names the members of its record. The GameSave tests then follow entries from
 * the look-ups that create them, through OnBeforeSerialize, which fills the lists, and
 * OnAfterDeserialize, which empties the lists into the dictionaries or refuses them whole. The
 * PlayerLog tests drive the daily launch and claim counters by setting the current day, which is
 * shared by all logs and so has to be put back after each test.
 */
#include "kelto/save/game_save.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace {
using KeltoKit::GameSave::AchievementSave;
using KeltoKit::GameSave::GameSave;
using KeltoKit::GameSave::ItemSave;
using KeltoKit::GameSave::PlayerLog;
using KeltoKit::GameSave::UserPref;
using KeltoKit::GameSave::declaresEveryMember;
using KeltoKit::GameSave::field;
using KeltoKit::GameSave::unwritten;

// Records whose declarations are right or wrong, for the check that keeps them in step.
struct Declared {
  int32_t count = 0;
  std::string name;
  static constexpr auto fields() {
    return std::tuple{field("count", &Declared::count), field("name", &Declared::name)};
  }
};
struct MemberLeftOut {
  int32_t count = 0;
  std::string name;
  static constexpr auto fields() { return std::tuple{field("count", &MemberLeftOut::count)}; }
};
// Two fields for two members, so comparing counts alone would accept it; the check also has to
// notice that both fields point at count and that other is never named.
struct MemberTwice {
  int32_t count = 0;
  int32_t other = 0;
  static constexpr auto fields() {
    return std::tuple{field("count", &MemberTwice::count), field("other", &MemberTwice::count)};
  }
};
struct KeptInMemoryOnly {
  std::string name;
  std::vector<int32_t> cache;
  static constexpr auto fields() {
    // An unwritten entry still counts as listing the member, so leaving something out of the save
    // is a stated choice and not an omission.
    return std::tuple{field("name", &KeptInMemoryOnly::name), unwritten(&KeptInMemoryOnly::cache)};
  }
};
// Braces could fill the nested record's members from the outer list; they must not be counted.
struct NestedThenMore {
  // Declared has two members of its own, so a count that let braces be elided would reach three
  // here, against the two fields listed.
  Declared nested;
  bool flag = false;
  static constexpr auto fields() {
    return std::tuple{field("nested", &NestedThenMore::nested), field("flag", &NestedThenMore::flag)};
  }
};
struct NestedThenMoreLeftOut {
  Declared nested;
  bool flag = false;
  static constexpr auto fields() {
    return std::tuple{field("nested", &NestedThenMoreLeftOut::nested)};
  }
};
struct WithConstructor {
  // Declaring a constructor stops the struct from being an aggregate, so the check answers false
  // even though its only member is listed.
  explicit WithConstructor(int32_t start) : count(start) {}
  int32_t count;
  static constexpr auto fields() { return std::tuple{field("count", &WithConstructor::count)}; }
};

// Each test starts on a known day and leaves the real clock in place afterwards.
class PlayerLogTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerLog::setTodayOverride("2026-12-22"); }
  // The override belongs to the class and not to one log, so without this reset later tests in the
  // same process would still see a fixed day.
  void TearDown() override { PlayerLog::setTodayOverride(std::nullopt); }
  PlayerLog log;
};

TEST(GameSave, ADeclarationMustListEachMemberOnce) {
  EXPECT_TRUE(declaresEveryMember<Declared>());
  EXPECT_TRUE(declaresEveryMember<KeptInMemoryOnly>());
  EXPECT_TRUE(declaresEveryMember<NestedThenMore>());
  EXPECT_FALSE(declaresEveryMember<MemberLeftOut>());
  EXPECT_FALSE(declaresEveryMember<MemberTwice>());
  EXPECT_FALSE(declaresEveryMember<NestedThenMoreLeftOut>());
  EXPECT_FALSE(declaresEveryMember<WithConstructor>()) << "members can only be counted in aggregates";
}

TEST(GameSave, GetUserPrefReturnsTheSameLiveEntryAndIgnoresALaterDefault) {
  GameSave save;
  UserPref& first = save.GetUserPref("x", -1.0f);
  first.value = 7.0f;
  // The default matters only when the key is absent: the entry was created with -1, then set to 7,
  // so asking again with 5 still gives 7.
  UserPref& second = save.GetUserPref("x", 5.0f);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.value, 7.0f);
  EXPECT_EQ(save.prefDictionary.size(), 1u);
}

TEST(GameSave, EntriesStayValidWhileManyMoreAreAdded) {
  GameSave save;
  UserPref& pref = save.GetUserPref("first", 1.0f);
  ItemSave& item = save.GetItemSave("first");
  for (int i = 0; i < 1000; ++i) {
    save.GetUserPref("pref-" + std::to_string(i), 0.0f);
    save.GetItemSave("item-" + std::to_string(i));
  }
  // Both references were taken before 2000 further insertions. Had the entries been relocated as
  // the dictionaries grew, these writes would miss them and the look-ups below would not find 2
  // and 9.
  pref.value = 2.0f;
  item.level = 9;
  EXPECT_EQ(save.GetUserPref("first", 0.0f).value, 2.0f);
  EXPECT_EQ(save.GetItemSave("first").level, 9);
}

TEST(GameSave, NewEntriesHaveTheirDefaults) {
  GameSave save;
  const ItemSave& item = save.GetItemSave("car");
  EXPECT_EQ(item.id, "car");
  EXPECT_FALSE(item.active);
  EXPECT_EQ(item.level, 1);
  EXPECT_FALSE(item.unlocked);
  EXPECT_TRUE(item.notable);
  const AchievementSave& achievement = save.GetAchievementSave("win");
  EXPECT_EQ(achievement.id, "win");
  EXPECT_EQ(achievement.progress + achievement.unlocks + achievement.claims, 0);
  EXPECT_EQ(&save.GetAchievementSave("win"), &achievement);
}

TEST(GameSave, SerializeListsEntriesInTheOrderTheyWereFirstAdded) {
  GameSave save;
  // The keys are neither sorted nor in reverse order, so a container that sorts them or walks
  // backwards would fail the comparison.
  for (const char* key : {"b", "a", "c"}) {
    save.GetUserPref(key, 0.0f);
    save.GetItemSave(key);
    save.GetAchievementSave(key);
  }
  save.GetUserPref("a", 1.0f);  // a second look-up does not move the entry
  // The three lists are read only after this call, which fills them from the dictionaries.
  save.OnBeforeSerialize();
  std::vector<std::string> prefKeys, itemIds, achievementIds;
  for (const UserPref& pref : save.prefs) prefKeys.push_back(pref.key);
  for (const ItemSave& item : save.items) itemIds.push_back(item.id);
  for (const AchievementSave& achievement : save.achievements)
    achievementIds.push_back(achievement.id);
  const std::vector<std::string> expected = {"b", "a", "c"};
  EXPECT_EQ(prefKeys, expected);
  EXPECT_EQ(itemIds, expected);
  EXPECT_EQ(achievementIds, expected);
}

TEST(GameSave, DeserializeMovesTheListsIntoTheDictionaries) {
  GameSave save;
  save.prefs = {UserPref("level-1-1", 3.0f), UserPref("currency-0", 40.0f)};
  save.items = {ItemSave("car")};
  save.achievements = {AchievementSave("win")};
  ASSERT_TRUE(save.OnAfterDeserialize());
  EXPECT_TRUE(save.prefs.empty());
  EXPECT_TRUE(save.items.empty());
  EXPECT_TRUE(save.achievements.empty());
  // A look-up adds a key it cannot find, so the size of 2 checked next also shows that this entry
  // came from the list and was not created here.
  EXPECT_EQ(save.GetUserPref("currency-0", 0.0f).value, 40.0f);
  EXPECT_EQ(save.prefDictionary.size(), 2u);
  EXPECT_EQ(save.itemDictionary.size(), 1u);
  EXPECT_EQ(save.achievementDictionary.size(), 1u);
}

TEST(GameSave, DeserializeRejectsADuplicateKeyAndChangesNothing) {
  struct Case {
    const char* name;
    void (*fill)(GameSave&);
    const char* fragment;
  };
  const Case cases[] = {
      {"prefs",
       [](GameSave& s) {
         s.prefs = {UserPref("x", 1.0f), UserPref("x", 2.0f)};
       },
       "\"prefs\""},
      {"items",
       [](GameSave& s) {
         s.items = {ItemSave("car"), ItemSave("car")};
       },
       "\"items\""},
      {"achievements",
       [](GameSave& s) {
         s.achievements = {AchievementSave("w"), AchievementSave("w")};
       },
       "\"achievements\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSave save;
    // Put in before the failing load, so that a load which clears or replaces the dictionary
    // before it finds the duplicate is caught.
    save.GetUserPref("kept", 5.0f);
    c.fill(save);
    std::string error;
    EXPECT_FALSE(save.OnAfterDeserialize(&error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // Checked before the look-up below, which would itself add "kept" if it had been lost.
    ASSERT_EQ(save.prefDictionary.size(), 1u);
    EXPECT_EQ(save.GetUserPref("kept", 0.0f).value, 5.0f);
    // In the items case the first "car" is acceptable on its own, yet it must not stay behind once
    // the second is refused.
    EXPECT_TRUE(save.itemDictionary.empty());
  }
}

TEST(PlayerLogClock, TodayIsTheLocalDateAsYearMonthDay) {
  // regex_match has to fit the whole string, so an unpadded month or a trailing time fails. The
  // date itself comes from the running clock, so only its shape is compared.
  EXPECT_TRUE(std::regex_match(PlayerLog::today(), std::regex(R"(\d{4}-\d{2}-\d{2})")))
      << PlayerLog::today();
}

TEST_F(PlayerLogTest, LogCountsEachDayOnce) {
  log.Log();
  log.Log();
  EXPECT_EQ(log.logTimes, 1);
  EXPECT_EQ(log.logDate, "2026-12-22");
  EXPECT_TRUE(log.hasSigned());
  PlayerLog::setTodayOverride("2026-12-23");
  // Only the day has changed, not the log: hasSigned depends on the current day, so a new day
  // reopens signing without any reset.
  EXPECT_FALSE(log.hasSigned());
  log.Log();
  EXPECT_EQ(log.logTimes, 2);
  EXPECT_EQ(log.logDate, "2026-12-23");
}

TEST_F(PlayerLogTest, ClaimCountsAgainOnAnAlreadyClaimedDay) {
  EXPECT_FALSE(log.hasClaimed());
  log.Claim();
  EXPECT_TRUE(log.hasClaimed());
  // Unlike Log, Claim has no once-a-day guard, so a caller that wants a single claim per day has
  // to ask hasClaimed first.
  log.Claim();
  EXPECT_EQ(log.claimTimes, 2);
  EXPECT_EQ(log.claimDate, "2026-12-22");
  EXPECT_EQ(log.logTimes, 0) << "claiming is not a launch";
}

TEST_F(PlayerLogTest, UltraRewardClaimsCountAsClaimsAndRecordTheReward) {
  log.ClaimUltraRewardFromShop("cars", "car-7");
  log.ClaimUltraRewardFromCustomize(4);
  EXPECT_EQ(log.claimTimes, 2);
  EXPECT_TRUE(log.hasClaimed());
  // Stops the test here if an entry is missing, since the indexing below would otherwise read past
  // the end.
  ASSERT_EQ(log.ultraRewardClaimHistories.size(), 2u);
  const auto& shop = log.ultraRewardClaimHistories[0];
  EXPECT_TRUE(shop.isShopItem);
  EXPECT_EQ(shop.shopCategoryName, "cars");
  EXPECT_EQ(shop.shopItemId, "car-7");
  // Each history entry fills only the fields of its own kind: a shop claim leaves the index at -1,
  // and a customize claim leaves both shop names empty.
  EXPECT_EQ(shop.customizeItemIndex, -1);
  const auto& customize = log.ultraRewardClaimHistories[1];
  EXPECT_FALSE(customize.isShopItem);
  EXPECT_EQ(customize.shopCategoryName, "");
  EXPECT_EQ(customize.shopItemId, "");
  EXPECT_EQ(customize.customizeItemIndex, 4);
}

}  // namespace
