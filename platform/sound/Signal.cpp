/*
 * Builds and reshapes mono sample buffers in place, with times given in seconds and turned into
 * whole frames by framesIn. mixInto and trim may change a buffer's length, fadeEdges and multiply
 * leave it alone, and makeLoopable shortens it by its crossfade. No state is kept between calls,
 * so the order is the caller's choice, and it matters: a trim after a fade would cut the faded end
 * off again.
 */
#include "platform/sound/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Rounds to the nearest frame: 0.0005 s is 22.05 frames and gives 22.
int framesIn(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

Signal silence(double seconds) {
    return Signal(static_cast<std::size_t>(framesIn(seconds)));
}

void mixInto(Signal& to, const Signal& from, double gain, double offset) {
    // A negative offset starts at frame 0, with nothing cut from the front of `from`.
    const auto start = static_cast<std::size_t>(std::max(0, framesIn(offset)));
    if (to.size() < start + from.size()) to.resize(start + from.size());
    const auto g = static_cast<float>(gain);
    for (std::size_t i = 0; i < from.size(); ++i) to[start + i] += g * from[i];
}

void trim(Signal& signal, double seconds) {
    signal.resize(static_cast<std::size_t>(std::max(0, framesIn(seconds))));
}

void fadeEdges(Signal& signal, double inSeconds, double outSeconds) {
    const auto size = signal.size();
    const auto in = std::min(size, static_cast<std::size_t>(framesIn(inSeconds)));
    const auto out = std::min(size, static_cast<std::size_t>(framesIn(outSeconds)));
    // Frame 0 is multiplied by 0, and the loop below does the same to the last frame. A ramp of no
    // frames skips its loop, so nothing is divided by zero. Where the two ramps overlap in a short
    // signal, both factors apply.
    for (std::size_t i = 0; i < in; ++i)
        signal[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        signal[size - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void makeLoopable(Signal& signal, double crossfadeSeconds) {
    // At most half the signal is blended, so the start being written never reaches the tail still
    // to be read. One second with a 0.1 s crossfade has 44100 frames, blends 4410 and keeps 39690.
    const auto fade =
        std::min(signal.size() / 2, static_cast<std::size_t>(framesIn(crossfadeSeconds)));
    const auto length = signal.size() - fade;
    // Equal-power blend: the start fades in while the continuation of the end fades out.
    for (std::size_t i = 0; i < fade; ++i) {
        // At i = 0 the sine is 0 and the cosine 1, so the first sample becomes signal[length], the
        // one that followed the last sample kept. That is what makes the wrap continuous.
        const double angle =
            std::numbers::pi / 2 * static_cast<double>(i) / static_cast<double>(fade);
        signal[i] =
            static_cast<float>(signal[i] * std::sin(angle) + signal[length + i] * std::cos(angle));
    }
    signal.resize(length);
}

void multiply(Signal& signal, const Signal& gain) {
    const auto n = std::min(signal.size(), gain.size());
    for (std::size_t i = 0; i < n; ++i) signal[i] *= gain[i];
}
