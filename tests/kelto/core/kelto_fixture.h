#pragma once
// The app over the test game (support/test_game.h) in a temporary assets folder, at frames of
// 1/60 s; bootApp() boots it.
#include <gtest/gtest.h>

#include "support/app_world.h"
#include "support/test_game.h"
#include "support/test_screens.h"

namespace kelto_test {

using testing_support::WaitingConfirmDialog;
using testing_support::WaitingDailyReward;

class KeltoWorld : public ::testing::Test, public testing_support::AppWorld {
 protected:
  KeltoWorld() {
    testing_support::registerTestGame();
    testing_support::writeTestGame(assets);
  }
};

}  // namespace kelto_test
