/*
 * Maps a share of time to a share of change. Evaluate fixes the ends at 0 and 1 and picks a curve
 * in between. Sine, Quad, Cubic and Back are written as In shapes, which Out and InOut mirror,
 * while Bounces is an Out shape already.
 */
#include "engine/tween/ease.h"

#include "engine/math/scalar.h"

namespace engine {
namespace {

constexpr float kQuarterTurn = kPi / 2;
/// Gives an overshoot of a tenth.
constexpr float kBack = 1.70158f;

float Sine(float t) {
    return 1 - std::cos(t * kQuarterTurn);
}
float Quad(float t) {
    return t * t;
}
float Cubic(float t) {
    return t * t * t;
}
// Below 0 until t is about 0.63: at 0.25 it gives about -0.064.
float Back(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}

/// A fall, and three bounces that are each a quarter as high as the last.
float Bounces(float t) {
    constexpr float kDuration = 2.75f;
    const float time = t * kDuration;
    if (time < 1) return Quad(time);
    if (time < 2) return Quad(time - 1.5f) + 0.75f;
    if (time < 2.5f) return Quad(time - 2.25f) + 0.9375f;
    // At t = 1 the time is 2.75, so this gives 0.125 squared plus 0.984375, which is 1.
    return Quad(time - 2.625f) + 0.984375f;
}

template <float (*In)(float)>
float Out(float t) {
    return 1 - In(1 - t);
}

template <float (*In)(float)>
float InOut(float t) {
    // Two half-size copies meet at 0.5. With Quad, 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Sine(t);
        case Ease::OutSine: return Out<Sine>(t);
        case Ease::InOutSine: return InOut<Sine>(t);
        case Ease::InQuad: return Quad(t);
        case Ease::OutQuad: return Out<Quad>(t);
        case Ease::InOutQuad: return InOut<Quad>(t);
        case Ease::InCubic: return Cubic(t);
        case Ease::OutCubic: return Out<Cubic>(t);
        case Ease::InOutCubic: return InOut<Cubic>(t);
        case Ease::InBack: return Back(t);
        case Ease::OutBack: return Out<Back>(t);
        case Ease::OutBounce: return Bounces(t);
    }
    return t;
}

}  // namespace engine
