// Reflection declarations: records, inherited declarations, the class registry.
#include "engine/reflection.h"
#include "engine/reflection_json.h"

#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/log.h"

namespace engine {
namespace {

struct Reward {
  std::string kind = "coin";
  int amount = 1;
  std::vector<float> odds;
  static void Reflect(Reflection<Reward>& r) {
    r.field("kind", &Reward::kind).field("amount", &Reward::amount).field("odds", &Reward::odds);
  }
};

TEST(Records, WriteInDeclaredOrderAndReadBack) {
  // 0.5 and 0.25 are exact in binary, so both the text and the values read back can be compared
  // without a tolerance.
  Reward reward{"gem", 3, {0.5f, 0.25f}};
  OrderedJson json = writeRecord(reward);
  EXPECT_EQ(json.dump(), R"({"kind":"gem","amount":3,"odds":[0.5,0.25]})");

  Reward back;
  ASSERT_TRUE(recordFromJson(back, Json::parse(json.dump())));
  EXPECT_EQ(back.kind, "gem");
  EXPECT_EQ(back.amount, 3);
  EXPECT_EQ(back.odds, (std::vector<float>{0.5f, 0.25f}));
}

TEST(Records, FailedReadLeavesTheRecordUnchanged) {
  Reward reward{"gem", 3, {}};
  std::string error;
  // The amount is valid on its own, yet it must stay 3 because kind fails: a record is taken over
  // as a whole or not at all.
  EXPECT_FALSE(recordFromJson(reward, Json::parse(R"({"amount": 9, "kind": 4})"), &error));
  EXPECT_EQ(error, "kind: expected a text, found a whole number");
  EXPECT_EQ(reward.kind, "gem");
  EXPECT_EQ(reward.amount, 3);

  // A value of the wrong shape has no field to blame, so the message names the top level instead.
  EXPECT_FALSE(recordFromJson(reward, Json::parse(R"([1])"), &error));
  EXPECT_EQ(error, "top level: expected an object, found an array");
}

class Base : public Component {
 public:
  int health = 10;
  void Heal() { health = 100; }
  static void Reflect(Reflection<Base>& r) { r.field("health", &Base::health).operation("Heal", &Base::Heal); }
};

class Derived : public Base {
 public:
  float speed = 1;
  static void Reflect(Reflection<Derived>& r) { r.inherit<Base>().field("speed", &Derived::speed); }
};

// Works only through the info found by name, as a loader would: it creates the object, then reads
// a field and calls an operation that Derived declares only by inheriting them.
TEST(ComponentClasses, InheritBringsTheBaseFieldsAndOperations) {
  registerComponent<Derived>("ReflDerived");
  const ClassInfo* info = ClassRegistry::shared().find("ReflDerived");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->findField("health"), nullptr);
  ASSERT_NE(info->findOperation("Heal"), nullptr);

  std::unique_ptr<Component> made = info->create();
  auto* derived = dynamic_cast<Derived*>(made.get());
  ASSERT_NE(derived, nullptr);
  detail::PlainLoadContext context;
  // objectOf turns the Component pointer into the object pointer that the field's reader takes.
  info->findField("health")->read(info->objectOf(made.get()), Json(7), context);
  EXPECT_EQ(derived->health, 7);
  info->findOperation("Heal")->call(*made, Value{});
  EXPECT_EQ(derived->health, 100);
  EXPECT_EQ(made->className(), "ReflDerived");
}

// The registry is shared by the tests in this program, so this one registers Derived itself and
// does not depend on the test above having run.
TEST(ComponentClasses, RepeatRegistrationIsHarmlessButATakenNameIsRefused) {
  LogCapture capture;
  registerComponent<Derived>("ReflDerived");
  registerComponent<Derived>("ReflDerived");
  EXPECT_EQ(capture.count(LogLevel::Error), 0);
  registerComponent<Base>("ReflDerived");
  EXPECT_EQ(capture.count(LogLevel::Error, "component class name \"ReflDerived\" is already taken"), 1);
  // The refused registration must also leave the first owner of the name in place.
  EXPECT_EQ(ClassRegistry::shared().find("ReflDerived")->type, std::type_index(typeid(Derived)));
}

}  // namespace
}  // namespace engine
