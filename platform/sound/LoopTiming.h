#pragma once

#include <cmath>
#include <numbers>

// Slow modulations for loops: a whole number of cycles per loop, so a modulation is at the
// same point when the loop comes round again.
struct LoopTiming {
    double length;    // seconds of the finished loop
    double crossfade; // extra seconds synthesised and blended into the start

    double synthesised() const { return length + crossfade; }
    // A sine completing `cycles` cycles per loop.
    double wave(double t, int cycles, double phase = 0) const {
        return std::sin(2 * std::numbers::pi * cycles * t / length + phase);
    }
};
