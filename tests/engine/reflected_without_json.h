/*
 * Declares sample types whose fields cover numbers, text, an enum, vectors, nested and shared
 * records, references and a dynamic value, with a static Reflect function in each type that has
 * fields. FieldSampler takes in the declaration of SamplerBase before adding its own fields, and a
 * name table supplies the text of the enum. Registration is only declared here, so a test can ask
 * for it without instantiating it.
 */
#pragma once
// A component with a field of every kind, registered by a source that sees only what component
// headers see (reflected_without_json.cpp): no definition of the JSON library.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/reflection.h"
#include "engine/value.h"

namespace engine::testing {

enum class Weather { Sunny, Rainy, Windy };

struct Forecast {
  int day = 0;
  std::vector<std::string> notes;
  static void Reflect(Reflection<Forecast>& r) { r.field("day", &Forecast::day).field("notes", &Forecast::notes); }
};

class SamplerBase : public Component {
 public:
  int baseLevel = 0;
  static void Reflect(Reflection<SamplerBase>& r) { r.field("baseLevel", &SamplerBase::baseLevel); }
};

class FieldSampler : public SamplerBase {
 public:
  bool flag = false;
  int count = 0;
  unsigned char small = 0;
  double precise = 0;
  float ratio = 0;
  std::string title;
  Weather weather = Weather::Sunny;
  glm::vec2 offset{0};
  Color tint;
  std::vector<std::string> tags;
  Forecast forecast;
  std::vector<Forecast> week;
  // Together with noShared this covers both states of a shared record: the test template gives an
  // object for this one and null for the other.
  std::shared_ptr<Forecast> shared;
  std::shared_ptr<Forecast> noShared;
  Ref<Node> target;
  Ref<Object> self;
  Ref<FieldSampler> peer;
  Value argument;

  static void Reflect(Reflection<FieldSampler>& r) {
    // The base comes first, so baseLevel leads the field list just as it leads the expected text
    // in the test.
    r.inherit<SamplerBase>()
        .field("flag", &FieldSampler::flag)
        .field("count", &FieldSampler::count)
        .field("small", &FieldSampler::small)
        .field("precise", &FieldSampler::precise)
        .field("ratio", &FieldSampler::ratio)
        .field("title", &FieldSampler::title)
        .field("weather", &FieldSampler::weather)
        .field("offset", &FieldSampler::offset)
        .field("tint", &FieldSampler::tint)
        .field("tags", &FieldSampler::tags)
        .field("forecast", &FieldSampler::forecast)
        .field("week", &FieldSampler::week)
        .field("shared", &FieldSampler::shared)
        .field("noShared", &FieldSampler::noShared)
        .field("target", &FieldSampler::target)
        .field("self", &FieldSampler::self)
        .field("peer", &FieldSampler::peer)
        .field("argument", &FieldSampler::argument);
  }
};

// Registers FieldSampler as "FieldSampler", from the source without the JSON library.
void registerFieldSampler();

}  // namespace engine::testing

// Only the position ties a name to an enumerator, so this order must follow Weather: Windy is 2
// and pairs with "WINDY".
template <>
struct engine::EnumNames<engine::testing::Weather> {
  static constexpr std::array<std::string_view, 3> names{"SUNNY", "RAINY", "WINDY"};
};
