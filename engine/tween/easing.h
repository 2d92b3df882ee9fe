#pragma once
// Easing curves: the share of a tween's change that is applied at a point of its duration, and
// the decaying wave of punch tweens. Seconds throughout.
#include <array>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased share of the change `time` seconds into a tween of `duration` seconds: 0 at the
// start and exactly 1 at the end for every curve but the flashes.
//  - Back curves overshoot by `overshootOrAmplitude`.
//  - Elastic curves swing with amplitude `overshootOrAmplitude` (at least 1) once every `period`
//    seconds; period 0 means 0.3 × duration (0.45 × duration for InOutElastic).
//  - Flash curves blink `overshootOrAmplitude` times between start and end (an odd count rests
//    at the end, an even one back at the start); `period` in -1..1 weights the blinks: positive
//    makes them die down as time goes, negative makes them build up, 0 keeps them all full.
// A duration of 0 or less counts as finished.
float evaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
               float period = 0);

// The offset of a punch as a share of its strength at `progress` (0..1): `swings` half waves
// whose size shrinks steadily to exactly 0 at the end; the swings against the punch direction
// are scaled by `elasticity` (0: never goes past the rest position, 1: as far as with it).
float punchOffset(float progress, int swings, float elasticity);

template <class E>
struct EnumNames;  // primary template: engine/reflection.h

template <>
struct EnumNames<Ease> {
  static constexpr std::array<std::string_view, kEaseCount> names{
      "Linear",
      "InSine", "OutSine", "InOutSine",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InQuint", "OutQuint", "InOutQuint",
      "InExpo", "OutExpo", "InOutExpo",
      "InCirc", "OutCirc", "InOutCirc",
      "InElastic", "OutElastic", "InOutElastic",
      "InBack", "OutBack", "InOutBack",
      "InBounce", "OutBounce", "InOutBounce",
      "Flash", "InFlash", "OutFlash", "InOutFlash",
  };
};

}  // namespace engine
