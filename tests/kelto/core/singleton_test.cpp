/*
 * Checks how two singleton bases settle which component is the registered instance when a second
 * one is created. The KeltoKit::Utils one keeps the first and destroys the later node; the plain
 * one does the same for persistent components but lets the newest take over otherwise.
 * Registration happens in the creation step, at once when a component is added to a node in a
 * world, while destruction is carried out by a later world.step, so the tests step before they
 * look at what is left.
 */
#include "kelto/utils/singleton.h"

#include <gtest/gtest.h>

#include "engine/reflection.h"
#include "engine/world.h"

namespace {

class Manager : public KeltoKit::Utils::Singleton<Manager> {
 public:
  bool continuedAfterBase = false;
  void Awake() override {
    // The base call returns for a duplicate too, so whatever a derived class does after it also
    // runs on a component whose node is about to be destroyed.
    Singleton::Awake();
    continuedAfterBase = true;
  }
};

class Display : public Singleton<Display> {
 public:
  static void Reflect(engine::Reflection<Display>& r) { r.inherit<Singleton<Display>>(); }
};

TEST(KeltoSingleton, FirstStaysRegisteredAndTheDuplicateNodeIsDestroyed) {
  engine::World world;
  auto* first = world.createNode("first")->addComponent<Manager>();
  // Held as a Ref because the step below destroys the node, and a plain pointer could not tell
  // that.
  engine::Ref<engine::Node> secondNode = world.createNode("second");
  auto* second = secondNode->addComponent<Manager>();
  EXPECT_EQ(Manager::instance(), first);
  EXPECT_TRUE(second->continuedAfterBase);  // the derived creation step goes on in both cases
  world.step(0.02f);
  EXPECT_FALSE(secondNode);
  EXPECT_EQ(Manager::instance(), first);
}

TEST(KeltoSingleton, DestroyingTheInstanceClearsItAndANewOneRegisters) {
  engine::World world;
  auto* first = world.createNode("first")->addComponent<Manager>();
  EXPECT_TRUE(Manager::IsInstanceExists());
  world.destroy(&first->node());
  world.step(0.02f);
  EXPECT_FALSE(Manager::IsInstanceExists());
  auto* next = world.createNode("next")->addComponent<Manager>();
  EXPECT_EQ(Manager::instance(), next);
}

TEST(KeltoSingleton, TheNodeDoesNotSurviveSceneLoadsByItself) {
  engine::World world;
  auto* manager = world.createNode("manager")->addComponent<Manager>();
  EXPECT_FALSE(world.keptAcrossScenes(&manager->node()));
}

TEST(PlainSingleton, PersistentDuplicateDestroysItsOwnNodeThoughMarkedToSurvive) {
  engine::registerComponent<Display>("Display");
  engine::World world;
  auto makeDisplay = [&](const char* name) {
    // Designer fields are set before the creation step, as a scene file would.
    auto node = std::make_unique<engine::Node>(name);
    node->addComponent<Display>()->isPersistant = true;
    // The creation step waits until adopt brings the node into the world, so it reads isPersistant
    // as true. With createNode it would have run inside addComponent, before the field was set.
    return world.adopt(std::move(node));
  };
  engine::Node* first = makeDisplay("first");
  engine::Ref<engine::Node> second = makeDisplay("second");
  EXPECT_EQ(Display::instance.get(), first->getComponent<Display>());
  EXPECT_TRUE(world.keptAcrossScenes(first));
  EXPECT_TRUE(world.keptAcrossScenes(second.get()));
  world.step(0.02f);
  EXPECT_FALSE(second);
  EXPECT_EQ(Display::instance.get(), first->getComponent<Display>());
}

TEST(PlainSingleton, NonPersistentReplacesTheRegistration) {
  engine::World world;
  world.createNode("first")->addComponent<Display>();
  auto* second = world.createNode("second")->addComponent<Display>();
  // No step is needed first: the second component takes over the registration during its own
  // creation.
  EXPECT_EQ(Display::instance.get(), second);
  EXPECT_FALSE(world.keptAcrossScenes(&second->node()));
}

}  // namespace
