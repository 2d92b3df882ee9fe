/*
 * Loads a services manager from scene data and checks that it becomes the single instance, carries
 * the leaderboard ids given there and goes away with its node. Its queries must keep their
 * constant answers. Its operations, whether sent by name to the node or called directly, must log
 * nothing and leave the iOS ids and the instance as they were.
 */
#include "engine/reflection_json.h"
#include "kelto/bridge/services_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/world.h"
#include "kelto/register.h"

namespace KeltoKit::Bridge {
namespace {

class ServicesManagerTest : public ::testing::Test {
 protected:
  // The scene data names its component class as text, so the classes must be registered before a
  // scene is read.
  void SetUp() override { registerComponents(); }

  // A scene node holding a ServicesManager with designer data, as a scene would.
  engine::Node& loadServicesNode() {
    // The nodes come from the JSON parsed here, not from the path.
    engine::SceneFile file(world.resources(), "scenes/Services.json");
    auto roots = file.readScene(engine::Json::parse(R"({"nodes": [{"name": "Services", "components": [
        {"class": "ServicesManager", "iOSLeaderboardID": ["ios.best"],
         "androidLeaderboardID": ["CgkI.best", "CgkI.total"]}]}]})"));
    // The world takes ownership of the node, so the reference stays good until the node is
    // destroyed.
    return *world.adopt(std::move(roots.front()));
  }

  engine::World world;
};

TEST_F(ServicesManagerTest, SceneInstanceIsTheSingleInstanceWithItsDesignerData) {
  engine::Node& node = loadServicesNode();
  ASSERT_TRUE(ServicesManager::IsInstanceExists());
  ServicesManager& services = *ServicesManager::instance();
  EXPECT_EQ(&services.node(), &node);
  EXPECT_EQ(services.iOSLeaderboardID, std::vector<std::string>{"ios.best"});
  EXPECT_EQ(services.androidLeaderboardID, (std::vector<std::string>{"CgkI.best", "CgkI.total"}));

  world.destroy(&node);
  // The instance is checked after a full frame, so the test does not require it to vanish at the
  // destroy call itself.
  world.step(1.0f / 60.0f);
  EXPECT_FALSE(ServicesManager::IsInstanceExists());
}

TEST_F(ServicesManagerTest, QueriesKeepTheirFixedAnswers) {
  ServicesManager& services = *loadServicesNode().getComponent<ServicesManager>();
  EXPECT_FALSE(services.ConfirmQuit());
  EXPECT_FALSE(services.IsBlack());
  EXPECT_TRUE(services.IsWeixinInstalled());
}

TEST_F(ServicesManagerTest, ButtonOperationsAreAcceptedAndDoNothing) {
  engine::Node& node = loadServicesNode();
  ServicesManager& services = *node.getComponent<ServicesManager>();
  // A copy, so that a change made by any operation would show in the comparison at the end.
  const std::vector<std::string> iosBefore = services.iOSLeaderboardID;
  engine::LogCapture capture;
  node.sendMessage("Initialize", {}, true);
  node.sendMessage("OpenURL", engine::Value(std::string("https://example.invalid")), true);
  node.sendMessage("OpenLeaderboard", engine::Value(1), true);
  node.sendMessage("SetupNetwork", {}, true);
  services.SubmitScore(120, 0);
  services.LogEvent("eve", "param", "value");
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(services.iOSLeaderboardID, iosBefore);
  EXPECT_TRUE(ServicesManager::IsInstanceExists());
}

}  // namespace
}  // namespace KeltoKit::Bridge
