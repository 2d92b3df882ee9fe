#pragma once
// Shared pieces of the save tests: file permissions that hold for the test, and a sample record
// with its JSON.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "kelto/save/game_save.h"

namespace save_test {

// While alive, file permissions hold for this thread even when it runs as root: the capabilities
// that override them are lowered from its effective set, and raised again afterwards.
class PermissionsEnforced {
 public:
  PermissionsEnforced() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionsEnforced() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool lowered_ = false;
};

// Gives `path` the permissions `mode` while alive, then puts the previous ones back.
class PermissionsChanged {
 public:
  PermissionsChanged(std::filesystem::path path, std::filesystem::perms mode)
      : path_(std::move(path)), previous_(std::filesystem::status(path_).permissions()) {
    std::filesystem::permissions(path_, mode);
  }
  ~PermissionsChanged() {
    std::error_code ignored;
    std::filesystem::permissions(path_, previous_, ignored);
  }
  PermissionsChanged(const PermissionsChanged&) = delete;
  PermissionsChanged& operator=(const PermissionsChanged&) = delete;

 private:
  std::filesystem::path path_;
  std::filesystem::perms previous_;
};

inline const std::string kFreshJson =
    R"({"_playerId":"","_noAds":false,"_playerLog":{"logDate":"","logTimes":0,"claimDate":"",)"
    R"("claimTimes":0,"ultraRewardClaimHistories":[]},"prefs":[],"items":[],"achievements":[]})";

// A record with entries in every list, added in an order that is not sorted.
inline KeltoKit::GameSave::GameSave makeSampleSave() {
  KeltoKit::GameSave::GameSave save;
  save.setPlayerId("dev-1\"x");
  save.setNoAds(true);
  KeltoKit::GameSave::PlayerLog& log = save.GetPlayerLog();
  log.logDate = "2026-12-22";
  log.logTimes = 3;
  log.claimDate = "2026-12-21";
  log.claimTimes = 2;
  log.ultraRewardClaimHistories.push_back({true, "cars", "car-7", -1});
  log.ultraRewardClaimHistories.push_back({false, "", "", 4});
  save.GetUserPref("level-0-0", -1.0f);
  save.GetUserPref("currency-0", 0.0f).value = 150.5f;
  save.GetUserPref("category-0", 0.1f);
  KeltoKit::GameSave::ItemSave& car = save.GetItemSave("car-7");
  car.active = true;
  car.level = 3;
  car.unlocked = true;
  car.notable = false;
  save.GetItemSave("金币");
  KeltoKit::GameSave::AchievementSave& win = save.GetAchievementSave("first-win");
  win.progress = 1;
  win.unlocks = 2;
  win.claims = 3;
  return save;
}

inline const std::string kSampleJson =
    R"({"_playerId":"dev-1\"x","_noAds":true,"_playerLog":{"logDate":"2026-12-22","logTimes":3,)"
    R"("claimDate":"2026-12-21","claimTimes":2,"ultraRewardClaimHistories":[)"
    R"({"isShopItem":true,"shopCategoryName":"cars","shopItemId":"car-7","customizeItemIndex":-1},)"
    R"({"isShopItem":false,"shopCategoryName":"","shopItemId":"","customizeItemIndex":4}]},)"
    R"("prefs":[{"key":"level-0-0","value":-1.0},{"key":"currency-0","value":150.5},)"
    R"({"key":"category-0","value":0.1}],)"
    R"("items":[{"id":"car-7","active":true,"level":3,"unlocked":true,"notable":false},)"
    R"({"id":"金币","active":false,"level":1,"unlocked":false,"notable":true}],)"
    R"("achievements":[{"id":"first-win","progress":1,"unlocks":2,"claims":3}]})";

}  // namespace save_test
