/*
 * Maps elapsed time to eased progress. evaluate() normalises the time, answers the end points of
 * ordinary curves itself and sends the rest through kCurves, a table indexed by the Ease value, so
 * table order and enum order must agree. The curves share one signature and take from Shape what
 * they need; templates adapt the power and flash families to it. punchOffset stands apart and uses
 * neither the table nor Shape.
 */
#include "engine/tween/easing.h"

#include <algorithm>
#include <cmath>

// Sections: Penner curves on normalized time, flash curves, the table, punch wave.
// Every curve takes u = time / duration in 0..1.

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

struct Shape {
  // Overshoot for the back curves, amplitude for the elastic ones, number of blinks for the flash
  // ones.
  float overshoot = kDefaultOvershoot;
  float period = 0;    // seconds (elastic) or -1..1 (flash)
  float duration = 1;  // seconds
};

using Curve = float (*)(float u, const Shape& shape);

// ---- Penner curves ---------------------------------------------------------------------------

float linear(float u, const Shape&) { return u; }

float inSine(float u, const Shape&) { return 1 - std::cos(u * kPi / 2); }
float outSine(float u, const Shape&) { return std::sin(u * kPi / 2); }
float inOutSine(float u, const Shape&) { return -0.5f * (std::cos(kPi * u) - 1); }

float inPower(float u, int power) { return std::pow(u, static_cast<float>(power)); }
float outPower(float u, int power) { return 1 - std::pow(1 - u, static_cast<float>(power)); }
float inOutPower(float u, int power) {
  return u < 0.5f ? inPower(2 * u, power) / 2 : 0.5f + outPower(2 * u - 1, power) / 2;
}

template <int Power> float inPow(float u, const Shape&) { return inPower(u, Power); }
template <int Power> float outPow(float u, const Shape&) { return outPower(u, Power); }
template <int Power> float inOutPow(float u, const Shape&) { return inOutPower(u, Power); }

float inExpo(float u, const Shape&) { return std::exp2(10 * (u - 1)); }
float outExpo(float u, const Shape&) { return 1 - std::exp2(-10 * u); }
float inOutExpo(float u, const Shape&) {
  float v = 2 * u;
  return v < 1 ? 0.5f * std::exp2(10 * (v - 1)) : 0.5f * (2 - std::exp2(-10 * (v - 1)));
}

float inCirc(float u, const Shape&) { return 1 - std::sqrt(1 - u * u); }
float outCirc(float u, const Shape&) { return std::sqrt(1 - (u - 1) * (u - 1)); }
float inOutCirc(float u, const Shape&) {
  float v = 2 * u;
  if (v < 1) return -0.5f * (std::sqrt(1 - v * v) - 1);
  v -= 2;
  return 0.5f * (std::sqrt(1 - v * v) + 1);
}

// Amplitude below 1 cannot reach the end value, so it is raised to 1 as the originals do.
struct Swing {
  float amplitude;
  float period;  // in units of the duration
  float phase;   // in units of the duration
};

Swing swingOf(const Shape& shape, float defaultPeriod) {
  // A period of 0 selects the default; otherwise seconds become a fraction of the duration, so 0.6
  // s over 2 s gives 0.3. evaluate() answers a duration of 0 before an elastic curve runs, so this
  // does not divide by zero.
  Swing swing{shape.overshoot, shape.period == 0 ? defaultPeriod : shape.period / shape.duration, 0};
  if (swing.amplitude < 1) {
    swing.amplitude = 1;
    swing.phase = swing.period / 4;
  } else {
    // Picks the phase at which amplitude * sin is 1, so outElastic starts at 1 - 1 = 0. Amplitude
    // 2 gives a twelfth of the period; amplitude 1 would give the quarter used above.
    swing.phase = swing.period / kTwoPi * std::asin(1 / swing.amplitude);
  }
  return swing;
}

float wave(const Swing& swing, float u) { return std::sin((u - swing.phase) * kTwoPi / swing.period); }

float inElastic(float u, const Shape& shape) {
  Swing swing = swingOf(shape, 0.3f);
  float w = u - 1;
  return -(swing.amplitude * std::exp2(10 * w) * wave(swing, w));
}

float outElastic(float u, const Shape& shape) {
  Swing swing = swingOf(shape, 0.3f);
  return swing.amplitude * std::exp2(-10 * u) * wave(swing, u) + 1;
}

float inOutElastic(float u, const Shape& shape) {
  Swing swing = swingOf(shape, 0.45f);
  float w = 2 * u - 1;
  if (w < 0) return -0.5f * swing.amplitude * std::exp2(10 * w) * wave(swing, w);
  return 0.5f * swing.amplitude * std::exp2(-10 * w) * wave(swing, w) + 1;
}

float inBack(float u, const Shape& shape) {
  float s = shape.overshoot;
  // The cubic dips below 0 before it rises: with s = 1, u = 0.25 gives 0.0625 * (0.5 - 1) =
  // -0.03125. With s = 0 it is a plain cube.
  return u * u * ((s + 1) * u - s);
}
float outBack(float u, const Shape& shape) {
  float s = shape.overshoot;
  float w = u - 1;
  return w * w * ((s + 1) * w + s) + 1;
}
float inOutBack(float u, const Shape& shape) {
  // Each half is drawn at half height, which would halve the dip; the larger factor makes up for
  // it. At overshoot 1.7 the dip is about 0.1, as in inBack.
  float s = shape.overshoot * 1.525f;
  float v = 2 * u;
  if (v < 1) return 0.5f * v * v * ((s + 1) * v - s);
  v -= 2;
  return 0.5f * (v * v * ((s + 1) * v + s) + 2);
}

// Four parabolas: the fall, then three ever smaller bounces.
float outBounce(float u, const Shape&) {
  // 7.5625 is 2.75 squared, so the fall reaches 1 at u = 1 / 2.75 and each later parabola starts
  // and ends at 1, with top as its lowest value.
  auto parabola = [](float x, float centre, float top) { return 7.5625f * (x - centre) * (x - centre) + top; };
  if (u < 1 / 2.75f) return parabola(u, 0, 0);
  if (u < 2 / 2.75f) return parabola(u, 1.5f / 2.75f, 0.75f);
  if (u < 2.5f / 2.75f) return parabola(u, 2.25f / 2.75f, 0.9375f);
  return parabola(u, 2.625f / 2.75f, 0.984375f);
}
float inBounce(float u, const Shape& shape) { return 1 - outBounce(1 - u, shape); }
float inOutBounce(float u, const Shape& shape) {
  return u < 0.5f ? inBounce(2 * u, shape) * 0.5f : outBounce(2 * u - 1, shape) * 0.5f + 0.5f;
}

// ---- flash curves ----------------------------------------------------------------------------
// The duration is cut into `count` blinks; odd blinks run from start to end, even ones back.

struct Blink {
  int index;        // 1-based; 0 exactly at the start
  float direction;  // +1 towards the end, -1 back
  float progress;   // 0..1 within the blink, in its own direction
};

Blink blinkAt(float u, float count) {
  Blink blink{static_cast<int>(std::ceil(u * count)), 1, 0};
  float length = 1 / count;
  float t = u - length * static_cast<float>(blink.index - 1);
  blink.direction = blink.index % 2 != 0 ? 1.0f : -1.0f;
  // A returning blink is measured back from its end: with count 4, u = 0.3 falls in blink 2, t
  // becomes 0.05 - 0.25 = -0.2 and progress 0.8. At u = 0 the index is 0 and progress comes out as
  // 0.
  if (blink.direction < 0) t -= length;
  blink.progress = t * blink.direction / length;
  return blink;
}

// Weights a blink by its index as `period` asks (see evaluate); never above 1.
float weighted(float value, Blink blink, float count, float period) {
  int flashes = static_cast<int>(count);
  int index = blink.index;
  // Neighbouring blinks share an index: with 4 blinks the weights use 2, 2, 4, 4, with 5 they use
  // 1, 3, 3, 5, 5.
  if ((blink.direction > 0 && flashes % 2 == 0) || (blink.direction < 0 && flashes % 2 != 0)) ++index;
  float weightedValue = 0;
  float floor = 0;
  // With period 1 and count 4 the peaks shrink to 0.5 and then 0, so the curve settles at the
  // start value; with count 5 the floor rises to 1 and it settles at the end value.
  if (period > 0) {
    float whole = std::trunc(count);
    floor = count - whole;
    if (std::fmod(whole, 2.0f) > 0) floor = 1 - floor;
    floor = floor * static_cast<float>(index) / count;
    weightedValue = value * (count - static_cast<float>(index)) / count;
  } else if (period < 0) {
    period = -period;
    // With period -1 and count 4 the peaks grow instead, 0.5 and then 1.
    weightedValue = value * static_cast<float>(index) / count;
  }
  value += (weightedValue - value) * period + floor;
  return std::min(value, 1.0f);
}

template <float (*Within)(float)>
float flashCurve(float u, const Shape& shape) {
  // At least one blink, so blinkAt has no zero count to divide by.
  float count = std::max(shape.overshoot, 1.0f);
  Blink blink = blinkAt(u, count);
  return weighted(Within(blink.progress), blink, count, shape.period);
}

float plain(float t) { return t; }
float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2); }
float quadInOut(float t) { return t < 0.5f ? 2 * t * t : -0.5f * ((2 * t - 1) * (2 * t - 3) - 1); }

// ---- the table -------------------------------------------------------------------------------

constexpr std::array<Curve, kEaseCount> kCurves{
    linear,
    inSine, outSine, inOutSine,
    inPow<2>, outPow<2>, inOutPow<2>,
    inPow<3>, outPow<3>, inOutPow<3>,
    inPow<4>, outPow<4>, inOutPow<4>,
    inPow<5>, outPow<5>, inOutPow<5>,
    inExpo, outExpo, inOutExpo,
    inCirc, outCirc, inOutCirc,
    inElastic, outElastic, inOutElastic,
    inBack, outBack, inOutBack,
    inBounce, outBounce, inOutBounce,
    flashCurve<plain>, flashCurve<quadIn>, flashCurve<quadOut>, flashCurve<quadInOut>,
};

bool isFlash(Ease ease) { return ease >= Ease::Flash; }

}  // namespace

float evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
  auto index = static_cast<std::size_t>(ease);
  // A value outside the table falls back to linear.
  if (index >= kCurves.size()) index = 0;
  float u = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
  // Exact ends, which the formulas only approach through rounding.
  if (!isFlash(ease) && u <= 0) return 0;
  // Flash curves are left out of this shortcut because an even blink count ends back at 0, not 1.
  if (!isFlash(ease) && u >= 1) return 1;
  return kCurves[index](u, Shape{overshootOrAmplitude, period, duration});
}

float punchOffset(float progress, int swings, float elasticity) {
  float wave = std::sin(kPi * static_cast<float>(swings) * progress);
  // swings counts half waves; the negative ones are scaled by elasticity and the whole fades out
  // linearly. With 2 swings, progress 0.75 and elasticity 0.5 the result is -1 * 0.5 * 0.25 =
  // -0.125.
  if (wave < 0) wave *= elasticity;
  return wave * (1 - progress);
}

}  // namespace engine
