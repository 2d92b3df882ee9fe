/*
 * Finds mixer parameters by name and turns their decibel levels into linear gains. Setting and
 * reading stop at the first parameter with the name, while groupGain multiplies all those of a
 * group. Gains are computed on each call, so a new level counts from the next query.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

float decibelsToGain(float decibels) {
  if (decibels <= kSilenceDecibels) return 0;
  // -20 dB gives 0.1, 0 dB gives 1.
  return std::pow(10.0f, decibels / 20.0f);
}

bool AudioMixer::setFloat(std::string_view name, float decibels) {
  // A NaN would slip past the silence test in decibelsToGain and spread into the gains.
  if (!std::isfinite(decibels)) {
    log::error("audio mixer parameter \"" + std::string(name) + "\" cannot be set to a value that is not a number");
    return false;
  }
  for (ExposedParameter& parameter : parameters)
    if (parameter.name == name) {
      parameter.decibels = decibels;
      return true;
    }
  log::error("audio mixer has no exposed parameter \"" + std::string(name) + "\"");
  return false;
}

bool AudioMixer::getFloat(std::string_view name, float& decibels) const {
  for (const ExposedParameter& parameter : parameters)
    if (parameter.name == name) {
      decibels = parameter.decibels;
      return true;
    }
  return false;
}

float AudioMixer::groupGain(std::string_view group) const {
  float gain = 1;
  for (const ExposedParameter& parameter : parameters)
    if (parameter.group == group) gain *= decibelsToGain(parameter.decibels);
  return gain;
}

float AudioMixer::outputGain(std::string_view group) const {
  float master = groupGain("Master");
  // Master is applied once; multiplying here for "Master" too would square its gain.
  return group == "Master" ? master : master * groupGain(group);
}

}  // namespace engine
