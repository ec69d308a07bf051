#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// Gain curves over time (seconds) for shaping signals.
namespace envelope {

// A linear rise over `attack`, then an exponential fall with time constant `decay`.
inline double strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A smooth rise and fall (a raised sine) spanning `length` seconds from `start`.
inline double swell(double t, double start, double length) {
    const double x = (t - start) / length;
    if (x <= 0 || x >= 1) return 0;
    return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * x);
}

// Rises over `attack`, holds at 1, and falls over `release` to reach 0 at `end`.
inline double plateau(double t, double attack, double release, double end) {
    if (t <= 0 || t >= end) return 0;
    return std::min({1.0, t / attack, (end - t) / release});
}

// For a component's own life, progress running 0 to 1: a linear rise over `rise`, then an
// exponential fall at rate `fall`, reaching exactly 0 at the end.
inline double pluck(double progress, double rise, double fall) {
    if (progress <= 0 || progress >= 1) return 0;
    return std::min(1.0, progress / rise) * std::exp(-fall * progress) * (1 - progress);
}

} // namespace envelope
