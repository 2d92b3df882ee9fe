#pragma once
// The audio mixer: named exposed parameters, each the volume of one group in decibels. Every
// group ("Music", "SFX", ...) feeds "Master", so a source's gain is its group's gain times the
// master's. A mixer is a record asset shared by everything that refers to its file:
//   {"parameters": [{"name": "MusicVolume", "group": "Music", "decibels": 0},
//                   {"name": "SFXVolume", "group": "SFX", "decibels": 0}]}
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection.h"

namespace engine {

// At or below this level a group is silent.
inline constexpr float kSilenceDecibels = -80;

// 10^(dB/20); 0 at or below kSilenceDecibels.
float decibelsToGain(float decibels);

struct AudioMixer {
  struct ExposedParameter {
    std::string name;
    std::string group = "Master";
    float decibels = 0;

    static void Reflect(Reflection<ExposedParameter>& r) {
      r.field("name", &ExposedParameter::name)
          .field("group", &ExposedParameter::group)
          .field("decibels", &ExposedParameter::decibels);
    }
  };

  std::vector<ExposedParameter> parameters;

  // False, with one error line, for an unknown name or a value that is not a finite number.
  bool setFloat(std::string_view name, float decibels);
  // False when no parameter has that name; `decibels` is then unchanged.
  bool getFloat(std::string_view name, float& decibels) const;
  // Linear gain of what is routed to `group`: the product of its parameters' gains and, unless it
  // is "Master" itself, the master's. A group no parameter names passes its input unchanged.
  float outputGain(std::string_view group) const;

  static void Reflect(Reflection<AudioMixer>& r) { r.field("parameters", &AudioMixer::parameters); }

 private:
  float groupGain(std::string_view group) const;
};

}  // namespace engine
