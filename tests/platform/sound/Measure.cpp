/*
 * Turns rendered sound into single numbers that tests can compare with limits. A channel is copied
 * out of the stereo frames, optionally narrowed to a stretch of time, and handed to a measurement.
 * Peak, RMS and the step measures work on the samples directly, while centroid, flatness and
 * powerBelow go through one windowed Fourier transform and use ratios of its power, so overall
 * loudness hardly matters to them. Nothing is kept between calls.
 */
#include "tests/platform/sound/Measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

namespace {

// At most 32768 samples are transformed; a longer input is judged by its beginning alone.
constexpr std::size_t kLargestTransform = 1 << 15;

// In-place radix-2 transform. The length must be a power of two, since both the reordering and the
// doubling passes halve it evenly.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the samples in bit-reversed order, with j counting as i does but from the top bit down.
    // For n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Testing i < j swaps each pair once instead of
    // swapping it back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one of this length, until a single one
    // spans the whole array.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const auto turn = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < length / 2; ++k, w *= turn) {
                const auto u = a[i + k];
                const auto v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// Power per bin of the Hann-windowed samples (zero-padded to a power of two), with the
// width of a bin in Hz.
struct Spectrum {
    std::vector<double> power;
    double binHz;
};

// 3000 samples give n = 4096 with 1096 zeros at the end. An empty input gives n = 1 and no bins,
// which the callers must allow for.
Spectrum spectrum(std::span<const float> samples) {
    std::size_t n = 1;
    while (n < samples.size() && n < kLargestTransform) n <<= 1;
    const std::size_t used = std::min(n, samples.size());
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < used; ++i) {
        // The window spans the samples actually used, not the padding, so it fades to zero where
        // the signal ends.
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                              static_cast<double>(used));
        a[i] = w * samples[i];
    }
    fft(a);
    Spectrum s{std::vector<double>(n / 2),
               static_cast<double>(kSampleRate) / static_cast<double>(n)};
    // For real input the upper half mirrors the lower, so half the bins are enough.
    for (std::size_t k = 0; k < n / 2; ++k) s.power[k] = std::norm(a[k]);
    return s;
}

std::vector<float> side(const Sound& sound, float StereoFrame::*channel) {
    std::vector<float> samples;
    samples.reserve(sound.frames().size());
    for (const auto& frame : sound.frames()) samples.push_back(frame.*channel);
    return samples;
}

} // namespace

namespace measure {

std::vector<float> left(const Sound& sound) {
    return side(sound, &StereoFrame::left);
}
std::vector<float> right(const Sound& sound) {
    return side(sound, &StereoFrame::right);
}

// The result is a view, so the samples must outlive it. Times before the start or past the end are
// clipped, and a to earlier than from gives an empty span rather than a wrapped-around length.
std::span<const float> between(std::span<const float> samples, double from, double to) {
    const auto clip = [&](double t) {
        return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0.0, t * kSampleRate)), 0,
                                       samples.size());
    };
    const auto begin = clip(from);
    return samples.subspan(begin, std::max(begin, clip(to)) - begin);
}

double peak(std::span<const float> samples) {
    double largest = 0;
    for (const float s : samples) largest = std::max(largest, static_cast<double>(std::abs(s)));
    return largest;
}

double rms(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (const float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double largestStep(std::span<const float> samples) {
    double largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, static_cast<double>(std::abs(samples[i] - samples[i - 1])));
    return largest;
}

double rareStep(std::span<const float> samples, int order) {
    std::vector<double> steps;
    // Starts at the third sample because a kink needs two steps: 0, 0.1, 0.3 has a last step of
    // 0.2 and a kink of 0.1.
    for (std::size_t i = 2; i < samples.size(); ++i) {
        const double step = samples[i] - samples[i - 1];
        const double kink = step - (samples[i - 1] - samples[i - 2]);
        steps.push_back(std::abs(order == 1 ? step : kink));
    }
    if (steps.empty()) return 0;
    // With 2000 steps this is index 1998, leaving one larger candidate above it. The index is
    // below the size for any non-empty list, and nth_element places that one value without a full
    // sort.
    const auto rare = steps.begin() + static_cast<long>(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), rare, steps.end());
    return *rare;
}

double centroid(std::span<const float> samples) {
    const auto s = spectrum(samples);
    double weighted = 0;
    double total = 0;
    for (std::size_t k = 0; k < s.power.size(); ++k) {
        weighted += s.power[k] * static_cast<double>(k) * s.binHz;
        total += s.power[k];
    }
    // Silence and empty input have no power to divide by, so they report 0.
    return total > 0 ? weighted / total : 0;
}

double flatness(std::span<const float> samples) {
    const auto s = spectrum(samples);
    double logSum = 0;
    double sum = 0;
    int bins = 0;
    for (std::size_t k = 0; k < s.power.size(); ++k) {
        const double hz = static_cast<double>(k) * s.binHz;
        if (hz < 100 || hz > 16000) continue;
        // The tiny addend keeps an empty bin from making the logarithm minus infinity.
        logSum += std::log(s.power[k] + 1e-30);
        sum += s.power[k];
        ++bins;
    }
    // Averaging logarithms gives the geometric mean without overflow: powers 1 and 4 give 2 / 2.5
    // = 0.8.
    return bins > 0 && sum > 0 ? std::exp(logSum / bins) / (sum / bins) : 0;
}

double powerBelow(std::span<const float> samples, double hz) {
    const auto s = spectrum(samples);
    // Rounds down, so the bin that hz falls inside is left out of the share. The edge is capped
    // below because hz may lie above the last bin.
    const auto edge = static_cast<std::size_t>(hz / s.binHz);
    const double below = std::accumulate(
        s.power.begin(), s.power.begin() + static_cast<long>(std::min(edge, s.power.size())), 0.0);
    const double total = std::accumulate(s.power.begin(), s.power.end(), 0.0);
    return total > 0 ? below / total : 0;
}

double levelVariation(std::span<const float> samples) {
    const std::size_t window = kSampleRate / 50;
    std::vector<double> levels;
    // A last stretch shorter than a full window is dropped, as its level would not compare with
    // the others.
    for (std::size_t at = 0; at + window <= samples.size(); at += window)
        levels.push_back(rms(samples.subspan(at, window)));
    if (levels.size() < 2) return 0;
    const double mean =
        std::accumulate(levels.begin(), levels.end(), 0.0) / static_cast<double>(levels.size());
    double spread = 0;
    for (const double level : levels) spread += (level - mean) * (level - mean);
    // Levels 1 and 3 have mean 2 and deviation 1, giving 0.5.
    return std::sqrt(spread / static_cast<double>(levels.size())) / mean;
}

} // namespace measure
