#pragma once
// The app manager with an English localization manager reading "localization/en.json"
// (support/test_game.h), for the localized components' tests; frames of 1/64 s.
#include <gtest/gtest.h>

#include "kelto/register.h"
#include "support/app_world.h"
#include "support/test_game.h"

namespace localization_test {

class LocalizedApp : public ::testing::Test, public testing_support::AppWorld {
 protected:
  LocalizedApp() : AppWorld(1.0f / 64) { KeltoKit::registerComponents(); }

  // Boots it and steps one frame; the table is not loaded while `localizationEnabled` is false.
  void boot(bool localizationEnabled = true) {
    testing_support::writeLocalizedApp(assets, "{}", localizationEnabled);
    bootApp();
  }
};

}  // namespace localization_test
