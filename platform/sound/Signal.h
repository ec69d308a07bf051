#pragma once

#include <cstddef>
#include <vector>

inline constexpr int kSampleRate = 44100;

// A mono buffer at kSampleRate: the material sounds are built from.
using Signal = std::vector<float>;

int framesIn(double seconds);
Signal silence(double seconds);

// Adds `from`, scaled, into `to` starting `offset` seconds in; `to` grows to fit.
void mixInto(Signal& to, const Signal& from, double gain = 1, double offset = 0);
// Cuts the signal to `seconds`, or pads it with silence.
void trim(Signal& signal, double seconds);
// Multiplies each sample by shape(t), t in seconds from the start.
template <class Shape> void applyEnvelope(Signal& signal, Shape shape) {
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] *= static_cast<float>(shape(static_cast<double>(i) / kSampleRate));
}
// Ramps the first and last stretch in and out so the signal starts and ends at zero.
void fadeEdges(Signal& signal, double inSeconds, double outSeconds);
// Shortens the signal by `crossfadeSeconds` and blends the removed tail into its start,
// so playing it again from the start continues the waveform without a jump.
void makeLoopable(Signal& signal, double crossfadeSeconds);
// Multiplies sample by sample; `signal` keeps its length, beyond `gain` it is unchanged.
void multiply(Signal& signal, const Signal& gain);
