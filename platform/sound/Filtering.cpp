/*
 * Runs a signal through a state-variable filter one sample at a time and returns a new signal of
 * the same length. A glide yields a function of time that the sweeping overload samples as it
 * goes, while the fixed overload tunes once.
 */
#include "platform/sound/Filtering.h"

#include "platform/sound/Svf.h"

#include <algorithm>
#include <cmath>

namespace {

// Retuning every few samples is inaudible and far cheaper than on each one.
constexpr std::size_t kRetuneEvery = 16;

float pick(const Svf::Outputs& out, Pass pass) {
    switch (pass) {
    case Pass::Low:
        return out.low;
    case Pass::Band:
        return out.band;
    case Pass::High:
        return out.high;
    }
    return out.band;
}

} // namespace

Signal filtered(const Signal& input, Pass pass, const Sweep& hz, double q) {
    Svf filter(hz(0), q);
    Signal output(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        // Sweeps are read at samples 0, 16, 32 and so on, with the index turned into seconds.
        if (i % kRetuneEvery == 0) filter.tune(hz(static_cast<double>(i) / kSampleRate), q);
        output[i] = pick(filter.process(input[i]), pass);
    }
    return output;
}

Signal filtered(const Signal& input, Pass pass, double hz, double q) {
    // A steady frequency needs no retuning.
    Svf filter(hz, q);
    Signal output(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) output[i] = pick(filter.process(input[i]), pass);
    return output;
}

Sweep glide(double from, double to, double length, double start) {
    return [=](double t) {
        // Clamping holds `from` before the start and `to` after the end. The length must not be
        // zero, and both frequencies must be above zero for the ratio to work.
        const double x = std::clamp((t - start) / length, 0.0, 1.0);
        return from * std::pow(to / from, x);
    };
}
