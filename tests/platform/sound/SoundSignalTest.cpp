/*
 * Checks loop closing, edge fading and filtering on generated signals. A tone or seeded noise is
 * the input, the call under test shapes it, and the helpers in measure reduce the result to steps
 * between samples or to an RMS level that a limit can be set for. Two loop cases first assert that
 * the raw signal jumps at its ends, since closing a smooth one would prove nothing.
 */
#include "platform/sound/Filtering.h"
#include "platform/sound/LoopTiming.h"
#include "platform/sound/Noises.h"
#include "platform/sound/Random.h"
#include "platform/sound/Signal.h"
#include "tests/platform/sound/Measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace {

Signal tone(double hz, double seconds) {
    Signal signal = silence(seconds);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(
            std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate));
    return signal;
}

// A tone that does not fit its length a whole number of times jumps where it wraps round.
TEST(SoundSignal, LoopableSignalCarriesOnAcrossTheWrap) {
    // 440 Hz for 0.5371 s is about 236.32 cycles, so the last sample lies near sin(2π · 0.32) ≈
    // 0.9 while the first is 0.
    Signal signal = tone(440, 0.5371);
    const double smoothStep = measure::largestStep(signal);
    ASSERT_GT(std::abs(signal.front() - signal.back()), 3 * smoothStep);

    makeLoopable(signal, 0.05);
    EXPECT_LE(std::abs(signal.front() - signal.back()), 1.05 * smoothStep);
    EXPECT_LE(measure::largestStep(signal), 1.05 * smoothStep);
}

// Noise cut to a loop's length jumps where it wraps round; closed, it joins like any other
// two samples of it.
TEST(SoundSignal, ClosedLoopOfNoiseJoinsWithoutAStep) {
    const LoopTiming timing{0.5, 0.05};
    Random random(7);
    Signal noise = filtered(whiteNoise(timing.synthesised(), random), Pass::Low, 300);
    Signal cut = noise;
    trim(cut, timing.length);
    ASSERT_GT(std::abs(cut.front() - cut.back()), measure::rareStep(cut, 1));

    timing.close(noise);
    EXPECT_EQ(noise.size(), cut.size());
    EXPECT_LE(std::abs(noise.front() - noise.back()), measure::rareStep(noise, 1));
    // The second difference across the wrap catches a bend that the step alone would miss: 0.1,
    // 0.2, 0.1 has steps of only 0.1 but gives 0.1 - 0.4 + 0.1 = -0.2.
    EXPECT_LE(std::abs(noise[0] - 2 * noise[noise.size() - 1] + noise[noise.size() - 2]),
              measure::rareStep(noise, 2));
}

TEST(SoundSignal, LoopableSignalLosesOnlyTheCrossfade) {
    const Signal original = tone(440, 0.5);
    Signal signal = original;
    makeLoopable(signal, 0.05);
    const auto fade = static_cast<std::size_t>(framesIn(0.05));
    // The size must hold before the samples are compared. Past the first fade frames they must
    // equal the original at the same index, so the blend lies at the start and the loss at the
    // end.
    ASSERT_EQ(signal.size(), original.size() - fade);
    EXPECT_TRUE(std::equal(signal.begin() + static_cast<long>(fade), signal.end(),
                           original.begin() + static_cast<long>(fade)));
}

TEST(SoundSignal, FadedEdgesStartAndEndAtZero) {
    Signal signal(1000, 0.7f);
    fadeEdges(signal, 0.001, 0.002);
    EXPECT_EQ(signal.front(), 0);
    // The last sample may still be one fade step away from zero, plus a little for rounding.
    EXPECT_LT(std::abs(signal.back()), 0.7f / framesIn(0.002) + 1e-6f);
    EXPECT_EQ(signal[500], 0.7f);
}

struct Response {
    Pass pass;
    double toneHz;
    double lowestGain;
    double highestGain;
};

void PrintTo(const Response& r, std::ostream* out) {
    constexpr const char* kPasses[] = {"low-pass", "band-pass", "high-pass"};
    *out << kPasses[static_cast<int>(r.pass)] << " given " << r.toneHz << " Hz";
}

class SoundFilter : public testing::TestWithParam<Response> {};

// A 1 kHz filter passes what it should and holds back the rest.
TEST_P(SoundFilter, PassesItsBand) {
    const Signal in = tone(GetParam().toneHz, 0.3);
    const Signal out = filtered(in, GetParam().pass, 1000, 1);
    // The first 0.1 s is left out so that the filter's settling does not count; dividing by the
    // input's level over the same span leaves the gain.
    const double gain = measure::rms(measure::between(out, 0.1, 0.3)) /
                        measure::rms(measure::between(in, 0.1, 0.3));
    EXPECT_GE(gain, GetParam().lowestGain);
    EXPECT_LE(gain, GetParam().highestGain);
}

INSTANTIATE_TEST_SUITE_P(
    AtOneKilohertz, SoundFilter,
    testing::Values(Response{Pass::Low, 100, 0.95, 1.05}, Response{Pass::Low, 8000, 0, 0.03},
                    Response{Pass::High, 100, 0, 0.03}, Response{Pass::High, 8000, 0.95, 1.05},
                    Response{Pass::Band, 1000, 0.95, 1.05}, Response{Pass::Band, 100, 0, 0.15},
                    Response{Pass::Band, 8000, 0, 0.15}));

TEST(SoundFilter, FollowsAMovingFrequency) {
    const Signal in = tone(4000, 0.4);
    const Signal out = filtered(in, Pass::Band, glide(500, 4000, 0.2), 4);
    EXPECT_LT(measure::rms(measure::between(out, 0.02, 0.08)), 0.1);
    // A full sine has an RMS of about 0.707, so 0.6 asks for roughly 85 % of the tone once the
    // glide has reached it.
    EXPECT_GT(measure::rms(measure::between(out, 0.25, 0.4)), 0.6);
}

} // namespace
