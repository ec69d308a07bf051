/*
 * Computes a filter's coefficients in tune and runs one sample at a time through process. tune
 * leaves the two state values alone, which lets a sweep retune in mid-signal without a restart.
 */
#include "platform/sound/Svf.h"

#include "platform/sound/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void Svf::tune(double frequency, double q) {
    // The tangent runs off to infinity at half the sample rate, 22050 Hz, so the frequency stops
    // at 19845 Hz.
    const double nyquistSafe = 0.45 * kSampleRate;
    const double g =
        std::tan(std::numbers::pi * std::clamp(frequency, 10.0, nyquistSafe) / kSampleRate);
    const double k = 1 / std::max(q, 0.05);
    const double a1 = 1 / (1 + g * (g + k));
    k_ = static_cast<float>(k);
    a1_ = static_cast<float>(a1);
    a2_ = static_cast<float>(g * a1);
    a3_ = static_cast<float>(g * g * a1);
}

Svf::Outputs Svf::process(float input) {
    const float v3 = input - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both outputs are worked out from the old state before either state value moves on.
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, k_ * v1, input - k_ * v1 - v2};
}
