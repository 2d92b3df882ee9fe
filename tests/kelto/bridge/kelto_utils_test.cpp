/*
 * Checks that GetAndroidJavaObject gives the very host that is installed at the moment, and null
 * when there is none.
 */
#include "kelto/bridge/kelto_utils.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

namespace KeltoKit::Bridge {
namespace {

TEST(KeltoUtils, GivesNothingWithoutHost) {
  engine::setHost(nullptr);
  EXPECT_EQ(KeltoUtils::GetAndroidJavaObject(), nullptr);
}

TEST(KeltoUtils, GivesTheInstalledHostUntilItIsRemoved) {
  testing_support::RecordingHost host;
  {
    // The inner scope ends the installation while the host itself still exists.
    testing_support::ScopedHost installed(host);
    EXPECT_EQ(KeltoUtils::GetAndroidJavaObject(), &host);
  }
  EXPECT_EQ(KeltoUtils::GetAndroidJavaObject(), nullptr);
}

}  // namespace
}  // namespace KeltoKit::Bridge
