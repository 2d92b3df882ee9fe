/*
 * Names the features that the settings can switch and pairs each with an on/off value, which
 * reflection reads and writes by field name.
 */
#pragma once
// Feature switches of the settings asset.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/reflection.h"

namespace KeltoKit::Manager {

enum class SwitcherType : std::int32_t {
  CATEGORY = 0,
  LIST = 1,
  ANNOUNCE = 2,
  SPREAD = 3,
  RATE = 4,
  REVIEW = 5,
  LEADERBOARD = 6,
  ACHIEVEMENT = 7,
  IAP = 8,
  DAILY_REWARD = 9,
  SPIN_WHEEL = 10,
  SHOP = 11,
  DEBUG = 12,
};

struct Switcher {
  SwitcherType type = SwitcherType::CATEGORY;
  bool value = false;  // on when true

  static void Reflect(engine::Reflection<Switcher>& r) {
    r.field("type", &Switcher::type).field("value", &Switcher::value);
  }
};

}  // namespace KeltoKit::Manager

template <>
struct engine::EnumNames<KeltoKit::Manager::SwitcherType> {
  // A name's position equals its enumerator's value, for example names[11] is "SHOP" for SHOP =
  // 11. A new enumerator needs its name at the same position and a larger array size.
  static constexpr std::array<std::string_view, 13> names{
      "CATEGORY", "LIST",        "ANNOUNCE", "SPREAD",       "RATE",       "REVIEW", "LEADERBOARD",
      "ACHIEVEMENT", "IAP", "DAILY_REWARD", "SPIN_WHEEL", "SHOP", "DEBUG"};
};
