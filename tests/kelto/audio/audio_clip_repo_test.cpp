// The shared holder of the tile game's spike sounds: the first registers, later ones retire.
#include "kelto/audio/audio_clip_repo.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

TEST(AudioClipRepo, FirstRegistersAndALaterOneDestroysItsNode) {
  engine::World world;
  auto* first = world.createNode("Repo")->addComponent<AudioClipRepo>();
  // A Ref instead of a plain pointer, because the node is gone after the step and the Ref then
  // tests false.
  engine::Ref<engine::Node> second = world.createNode("Repo2");
  second->addComponent<AudioClipRepo>();
  world.step(0.1f);
  EXPECT_EQ(AudioClipRepo::instance.get(), first);
  EXPECT_FALSE(second);
}

TEST(AudioClipRepo, ANewHolderRegistersOnceTheOldOneIsDestroyed) {
  engine::World world;
  auto* first = world.createNode("Repo")->addComponent<AudioClipRepo>();
  world.destroy(&first->node());
  // The holder's removal is checked only after a step, once the destruction has been carried out.
  world.step(0.1f);
  EXPECT_FALSE(AudioClipRepo::instance);
  auto* next = world.createNode("Repo")->addComponent<AudioClipRepo>();
  // No step comes before this check: a new holder registers while it is being added.
  EXPECT_EQ(AudioClipRepo::instance.get(), next);
}

}  // namespace
