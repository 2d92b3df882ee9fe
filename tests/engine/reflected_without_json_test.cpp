// Fields declared and registered without the JSON library (reflected_without_json.cpp) load from
// a template and are written back as they were given.
#include <functional>
#include <string>

#include "engine/reflection_json.h"
#include "engine/resources.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/reflected_without_json.h"

namespace engine::testing {
namespace {

// Every field in the form it is written in, in declaration order.
constexpr const char* kFields = R"({"baseLevel": 7, "flag": true, "count": -3, "small": 200, "precise": 0.1,
  "ratio": 0.5, "title": "sampler", "weather": "WINDY", "offset": [1.5, -2.0], "tint": [1.0, 0.5, 0.25, 0.75],
  "tags": ["a", "b"], "forecast": {"day": 2, "notes": ["dry"]},
  "week": [{"day": 1, "notes": []}, {"day": 3, "notes": ["wet", "cold"]}],
  "shared": {"day": 4, "notes": []}, "noShared": null, "target": {"ref": "Sampler/Kid"},
  "self": {"ref": "Sampler", "component": "FieldSampler"},
  "peer": {"ref": "Sampler", "component": "FieldSampler"}, "argument": "go"})";

// Writes one template asset per test and loads it through the world's resources, so the fields
// take the same route as they would from an asset file.
class ReflectedWithoutJsonTest : public EngineTest {
 protected:
  // Adds the "class" key that selects the component and puts it on a node named Sampler with a
  // child Kid. Those names matter, because the references in kFields are paths into this tree.
  ReflectedWithoutJsonTest() {
    registerFieldSampler();
    OrderedJson component = OrderedJson::parse(kFields);
    component["class"] = "FieldSampler";
    OrderedJson file = {{"name", "Sampler"}, {"components", {component}}, {"children", {{{"name", "Kid"}}}}};
    writeAsset("templates/Sampler.json", file.dump());
  }

  // The sampler of a fresh copy of the template; nullptr (after logging why) when it does not load.
  FieldSampler* load() {
    // Each log line captured during the load becomes a test failure, so a complaint is noticed
    // even when a node still comes back.
    LogCapture capture;
    Node* root = world.resources().loadTemplate("templates/Sampler.json");
    for (const LogLine& line : capture.lines()) ADD_FAILURE() << line.text;
    return root ? root->getComponent<FieldSampler>() : nullptr;
  }

  static OrderedJson written(const FieldSampler& sampler) {
    const ClassInfo& info = sampler.classInfo();
    OrderedJson json;
    // Only the declared fields are written, without the "class" key, so the result can be compared
    // directly with kFields.
    writeFields(info.objectOf(const_cast<FieldSampler*>(&sampler)), info.fields, json);
    return json;
  }
};

TEST_F(ReflectedWithoutJsonTest, EveryFieldKindIsWrittenBackAsGiven) {
  FieldSampler* sampler = load();
  ASSERT_NE(sampler, nullptr);
  // 200 is above 127, so it would be lost if the value passed through a signed 8-bit type.
  EXPECT_EQ(sampler->small, 200);
  EXPECT_EQ(sampler->weather, Weather::Windy);
  EXPECT_EQ(sampler->target.get(), sampler->node().child(0));
  EXPECT_EQ(sampler->peer.get(), sampler);
  EXPECT_EQ(written(*sampler), OrderedJson::parse(kFields));
}

// One change to a loaded sampler, and the JSON text that the named field should then have.
struct WrittenCase {
  const char* field;
  std::function<void(FieldSampler&)> change;
  const char* json;
};

TEST_F(ReflectedWithoutJsonTest, ChangedFieldsAreWrittenInTheirOtherForms) {
  // The value 7 lies outside the three names of Weather, so the number itself is written. The
  // argument rows cover an empty value, a number and a node reference, which is written as a path.
  const WrittenCase cases[] = {
      {"weather", [](FieldSampler& s) { s.weather = static_cast<Weather>(7); }, "7"},
      {"peer", [](FieldSampler& s) { s.peer.reset(); }, "null"},
      {"shared", [](FieldSampler& s) { s.shared.reset(); }, "null"},
      {"argument", [](FieldSampler& s) { s.argument = std::monostate{}; }, "null"},
      {"argument", [](FieldSampler& s) { s.argument = 12; }, "12"},
      {"argument", [](FieldSampler& s) { s.argument = Ref<Object>(s.node().child(0)); }, R"({"ref": "Sampler/Kid"})"},
      {"week", [](FieldSampler& s) { s.week.clear(); }, "[]"},
  };
  for (const WrittenCase& c : cases) {
    // A fresh copy per case keeps one change from leaking into the next.
    FieldSampler* sampler = load();
    ASSERT_NE(sampler, nullptr);
    c.change(*sampler);
    EXPECT_EQ(written(*sampler)[c.field], OrderedJson::parse(c.json)) << c.field << " " << c.json;
  }
}

}  // namespace
}  // namespace engine::testing
