// Weak, generation-checked references.
#include "engine/object.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/component.h"
#include "engine/node.h"

namespace engine {
namespace {

TEST(Ref, AnswersNullOnceTheObjectIsFreedEvenWhenItsSlotIsReused) {
  auto first = std::make_unique<Node>("first");
  Ref<Node> stale(first.get());
  // Copied now, because the node that holds it is about to be freed.
  const ObjectId oldId = first->id();
  first.reset();
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.get(), nullptr);
  EXPECT_EQ(Object::find(oldId), nullptr);

  auto second = std::make_unique<Node>("second");
  // An assertion that stops the test: without the slot being reused, the checks on the stale
  // reference below would prove nothing. The index matches, so the generation is what tells the
  // two nodes apart.
  ASSERT_EQ(second->id().index, oldId.index) << "the freed slot is taken again";
  EXPECT_NE(second->id().generation, oldId.generation);
  EXPECT_FALSE(stale) << "a stale reference must not see the new tenant";
  EXPECT_EQ(Ref<Node>(second.get()).get(), second.get());
}

TEST(Ref, DefaultAndNullReferencesFindNothing) {
  EXPECT_FALSE(Ref<Node>());
  EXPECT_FALSE(Ref<Node>(nullptr));
  EXPECT_EQ(Object::find(ObjectId{}), nullptr);
  // An index far beyond the slots in use must be answered with null, not read.
  EXPECT_EQ(Object::find(ObjectId{1u << 30, 1}), nullptr);
}

TEST(Ref, ConvertsToABaseAndComparesByTarget) {
  Node node("n");
  Component* component = node.addComponent<Component>();
  Ref<Component> ref(component);
  // Converts the reference itself to the base type, with no raw pointer in between.
  Ref<Object> asObject = ref;
  EXPECT_EQ(asObject.get(), component);
  EXPECT_TRUE(ref == Ref<Component>(component));
  EXPECT_FALSE(ref == nullptr);
  ref.reset();
  EXPECT_TRUE(ref == nullptr);
}

}  // namespace
}  // namespace engine
