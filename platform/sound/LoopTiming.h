#pragma once

#include "platform/sound/Signal.h"

#include <cmath>
#include <numbers>

// The timing of a loop being synthesised: its length, and the extra stretch made beyond it
// to blend into its start. Slow modulations complete a whole number of cycles per loop, so
// each is at the same point when the loop comes round again.
struct LoopTiming {
    double length;    // seconds of the finished loop
    double crossfade; // seconds

    double synthesised() const { return length + crossfade; }

    // A sine completing `cycles` cycles per loop.
    double wave(double t, int cycles, double phase = 0) const {
        return std::sin(2 * std::numbers::pi * cycles * t / length + phase);
    }

    // Cuts what ran past the synthesised stretch and folds the extra into the start.
    void close(Signal& signal) const {
        trim(signal, synthesised());
        makeLoopable(signal, crossfade);
    }
};
