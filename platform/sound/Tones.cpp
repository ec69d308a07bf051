/*
 * Adds decaying sines, sliding sines and bell notes on top of what a signal already holds. Each
 * component first grows the buffer to fit and then adds its samples one by one, so components may
 * overlap and come in any order. A bell is several rings struck at the same moment.
 */
#include "platform/sound/Tones.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Below this fraction of its start a component is inaudible and is cut off.
constexpr double kAudibleFloor = 1e-3;

// The pointer holds only until the signal is next resized, so each caller grows once, before its
// loop.
float* growTo(Signal& signal, std::size_t start, std::size_t length) {
    if (signal.size() < start + length) signal.resize(start + length);
    return signal.data() + start;
}

} // namespace

void addRing(Signal& signal, double start, double hz, double amplitude, double decay,
             double phase) {
    // The level falls as exp(-t / decay) and reaches the floor after about 6.9 decays: a decay of
    // 0.1 s gives 0.69 s, or 30463 frames.
    const auto length = static_cast<std::size_t>(framesIn(decay * -std::log(kAudibleFloor)));
    float* out = growTo(signal, static_cast<std::size_t>(framesIn(start)), length);
    // A rotating phasor shrinking each sample: a damped sine without a sine call per sample.
    const double step = 2 * std::numbers::pi * hz / kSampleRate;
    const double shrink = std::exp(-1.0 / (decay * kSampleRate));
    const double c = shrink * std::cos(step);
    const double s = shrink * std::sin(step);
    double re = amplitude * std::cos(phase);
    double im = amplitude * std::sin(phase);
    for (std::size_t i = 0; i < length; ++i) {
        // The imaginary part is the sine, so with phase 0 the ring starts from zero without a
        // click.
        out[i] += static_cast<float>(im);
        // The new real part waits in `next` because the line for `im` still needs the old one.
        const double next = re * c - im * s;
        im = re * s + im * c;
        re = next;
    }
}

void addGlide(Signal& signal, double start, double length, double fromHz, double toHz,
              double amplitude, const std::function<double(double)>& shape) {
    const auto frames = static_cast<std::size_t>(framesIn(length));
    float* out = growTo(signal, static_cast<std::size_t>(framesIn(start)), frames);
    // The factor for one frame, so equal times give equal musical intervals: from 440 to 880 Hz,
    // the halfway point is about 622 Hz. Both frequencies must be above zero.
    const double ratio = std::pow(toHz / fromHz, 1.0 / static_cast<double>(frames));
    double hz = fromHz;
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(frames);
        out[i] += static_cast<float>(amplitude * shape(progress) * std::sin(phase));
        // The phase is summed frame by frame, so the wave stays continuous while its frequency
        // changes.
        phase += 2 * std::numbers::pi * hz / kSampleRate;
        hz *= ratio;
    }
}

void addBell(Signal& signal, double start, double hz, double amplitude, double decay) {
    struct Partial {
        double ratio;
        double level;
    };
    // For a 440 Hz note with a decay of 1 s, the last partial sounds at 1830.4 Hz with 0.06 of the
    // amplitude and a decay of about 0.49 s.
    constexpr std::array<Partial, 4> partials{{{1, 1}, {2, 0.35}, {3, 0.12}, {4.16, 0.06}}};
    for (const auto& p : partials)
        addRing(signal, start, hz * p.ratio, amplitude * p.level, decay / std::sqrt(p.ratio));
}
