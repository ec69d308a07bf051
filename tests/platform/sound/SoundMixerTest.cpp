/*
 * Checks the mixer by rendering frames from artificial sounds whose output can be worked out by
 * hand. A sound of constant level turns each output frame into a reading of the gains, and a
 * rising one shows which frame is playing. Each render moves the mixer on, so the order and length
 * of the calls is the time line of a test: play, render up to a moment, change something, render
 * on. Covered are gains and their ramps, repeats, stopping, summing and the life of channel ids.
 */
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One half is exact in binary floating point, which lets some tests compare output with plain
// equality, and it stays below full scale so the limiter does not interfere.
constexpr float kLevel = 0.5f;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// A sound holding one level throughout, so each output frame shows the gains exactly.
std::shared_ptr<const Sound> steady(int frames, float level = kLevel) {
    // The second argument equals the largest sample, as it does in countingUp, where the signal
    // climbs to 1.
    return std::make_shared<const Sound>(
        Sound::mono(Signal(static_cast<std::size_t>(frames), level), level));
}

// A sound whose frames count up from 1/frames to 1, so the output shows which frame plays.
std::shared_ptr<const Sound> countingUp(int frames) {
    Signal signal(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        signal[static_cast<std::size_t>(i)] =
            static_cast<float>(i + 1) / static_cast<float>(frames);
    return std::make_shared<const Sound>(Sound::mono(signal, 1));
}

std::vector<StereoFrame> render(Mixer& mixer, int frames) {
    std::vector<StereoFrame> out(static_cast<std::size_t>(frames));
    mixer.render(out);
    return out;
}

// Renders in small uneven buffers, the way a device pulls them.
std::vector<StereoFrame> renderInPieces(Mixer& mixer, int frames) {
    std::vector<StereoFrame> all;
    while (static_cast<int>(all.size()) < frames) {
        // 37 divides neither 50 nor 100, so buffers end in the middle of a sound: 100 frames come
        // as 37, 37 and 26. The last piece is cut short so that the total is exact.
        const auto piece = render(mixer, std::min(37, frames - static_cast<int>(all.size())));
        all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
}

// Asks for exact zeros, so a fade that merely became very quiet does not count.
bool silent(const std::vector<StereoFrame>& frames) {
    return std::all_of(frames.begin(), frames.end(),
                       [](const StereoFrame& f) { return f.left == 0 && f.right == 0; });
}

struct Placement {
    double volume;
    double pan;
    float left; // the gain expected on each side
    float right;
};

void PrintTo(const Placement& p, std::ostream* out) {
    *out << "volume " << p.volume << ", pan " << p.pan;
}

class SoundMixerPlacement : public testing::TestWithParam<Placement> {};

TEST_P(SoundMixerPlacement, ScalesEachSide) {
    Mixer mixer;
    mixer.play(steady(1000), 0, GetParam().volume, GetParam().pan);
    const auto out = render(mixer, 10);
    // The very first frame must have the full gain already: a new channel starts at its volume
    // without a ramp.
    EXPECT_FLOAT_EQ(out.front().left, kLevel * GetParam().left);
    EXPECT_FLOAT_EQ(out.front().right, kLevel * GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(
    Balance, SoundMixerPlacement,
    testing::Values(Placement{1, 0, 1, 1}, Placement{0.5, 0, 0.5, 0.5}, Placement{0, 0, 0, 0},
                    Placement{1, -1, 1, 0}, Placement{1, 1, 0, 1}, Placement{1, -0.5, 1, 0.5},
                    Placement{0.8, 0.25, 0.6f, 0.8f},
                    // Values out of range, or not numbers, are brought into range.
                    Placement{3, 0, 1, 1}, Placement{-1, 0, 0, 0}, Placement{1, -4, 1, 0},
                    Placement{kNan, 0, 0, 0}, Placement{1, kNan, 1, 1}));

struct Change {
    std::string what;
    // Changes to the global volume ignore the channel, yet must glide in the same way.
    std::function<void(Mixer&, int channel)> apply;
    float left; // the gain expected on each side afterwards
    float right;
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.what;
}

class SoundMixerChange : public testing::TestWithParam<Change> {};

// A change made while playing glides over a short ramp, without a step, to the new gains.
TEST_P(SoundMixerChange, GlidesToTheNewGains) {
    Mixer mixer;
    const int channel = mixer.play(steady(10000), SoundPlayer::kLoopForever, 1, 0);
    // Lets the channel sound first, so the change meets one already playing at full gain.
    render(mixer, 100);
    GetParam().apply(mixer, channel);
    const auto ramp = render(mixer, Mixer::kRampFrames);
    StereoFrame previous{kLevel, kLevel};
    for (const auto& frame : ramp) {
        // The largest change here is from full gain to none, which spread evenly is kLevel /
        // kRampFrames per frame; the extra 1% allows for rounding. Starting previous at the old
        // level also catches a jump on the ramp's first frame.
        EXPECT_LE(std::abs(frame.left - previous.left), 1.01f * kLevel / Mixer::kRampFrames);
        EXPECT_LE(std::abs(frame.right - previous.right), 1.01f * kLevel / Mixer::kRampFrames);
        previous = frame;
    }
    const auto after = render(mixer, 10);
    EXPECT_FLOAT_EQ(after.front().left, kLevel * GetParam().left);
    EXPECT_FLOAT_EQ(after.front().right, kLevel * GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(
    WhilePlaying, SoundMixerChange,
    testing::Values(Change{"Volume", [](Mixer& m, int c) { m.setVolume(c, 0.25); }, 0.25, 0.25},
                    Change{"Pan", [](Mixer& m, int c) { m.setPan(c, 0.5); }, 0.5, 1},
                    Change{"GlobalVolume", [](Mixer& m, int) { m.setGlobalVolume(0.4); }, 0.4f,
                           0.4f},
                    Change{"GlobalSilence", [](Mixer& m, int) { m.setGlobalVolume(0); }, 0, 0}),
    [](const auto& info) { return info.param.what; });

TEST(SoundMixer, GlobalVolumeScalesEveryChannel) {
    Mixer mixer;
    mixer.setGlobalVolume(0.5);
    // Hard left and hard right keep the two channels apart: 0.2 * 1 * 0.5 = 0.1 on the left, and
    // 0.2 * 0.5 * 0.5 = 0.05 on the right.
    mixer.play(steady(1000, 0.2f), 0, 1, -1);
    mixer.play(steady(1000, 0.2f), 0, 0.5, 1);
    const auto out = render(mixer, 10);
    EXPECT_FLOAT_EQ(out.front().left, 0.1f);
    EXPECT_FLOAT_EQ(out.front().right, 0.05f);
    EXPECT_DOUBLE_EQ(mixer.globalVolume(), 0.5);
}

TEST(SoundMixer, GlobalVolumeZeroSilencesEverythingFromTheStart) {
    Mixer mixer;
    mixer.setGlobalVolume(0);
    mixer.play(steady(1000), SoundPlayer::kLoopForever, 1, 0);
    // Both channels start after the volume was set, so not even their first frames may be heard.
    mixer.play(steady(1000), 0, 1, 0.3);
    EXPECT_TRUE(silent(render(mixer, 500)));
}

TEST(SoundMixer, GlobalVolumeStaysWithinRange) {
    Mixer mixer;
    mixer.setGlobalVolume(7);
    EXPECT_DOUBLE_EQ(mixer.globalVolume(), 1);
    mixer.setGlobalVolume(-2);
    EXPECT_DOUBLE_EQ(mixer.globalVolume(), 0);
}

struct Repeats {
    int loops;
    // The count is of repeats after the first pass, so the length is (loops + 1) * 100: 4 loops
    // last 500 frames.
    int frames; // how long the channel sounds for a 100-frame sound
};

void PrintTo(const Repeats& r, std::ostream* out) {
    *out << r.loops << " loops";
}

class SoundMixerLoops : public testing::TestWithParam<Repeats> {};

TEST_P(SoundMixerLoops, PlayTheSoundThatManyMoreTimes) {
    Mixer mixer;
    const int channel = mixer.play(steady(100), GetParam().loops, 1, 0);
    // Stops one frame short of the end. The channel must still be playing there, and be gone as
    // soon as that last frame is rendered, without needing another buffer to notice.
    const auto out = renderInPieces(mixer, GetParam().frames - 1);
    EXPECT_TRUE(mixer.isPlaying(channel));
    const auto last = render(mixer, 1);
    EXPECT_FALSE(mixer.isPlaying(channel));
    EXPECT_FALSE(mixer.busy());
    // A zero anywhere would be a gap between two repeats.
    EXPECT_TRUE(
        std::none_of(out.begin(), out.end(), [](const StereoFrame& f) { return f.left == 0; }));
    EXPECT_EQ(last.front().left, kLevel);
    EXPECT_TRUE(silent(render(mixer, 200)));
}

INSTANTIATE_TEST_SUITE_P(Counts, SoundMixerLoops,
                         testing::Values(Repeats{0, 100}, Repeats{1, 200}, Repeats{4, 500}));

TEST(SoundMixer, LoopsForeverUntilStopped) {
    Mixer mixer;
    const int channel = mixer.play(steady(100), SoundPlayer::kLoopForever, 1, 0);
    const auto out = renderInPieces(mixer, 10000);
    EXPECT_TRUE(mixer.isPlaying(channel));
    EXPECT_EQ(out.back().left, kLevel);
    mixer.stop(channel);
    EXPECT_FALSE(mixer.isPlaying(channel));
}

// Each repeat starts at the first frame right after the last, across buffer boundaries.
TEST(SoundMixer, RepeatsWithoutSkippingOrDoublingAFrame) {
    constexpr int kFrames = 50;
    const auto sound = countingUp(kFrames);
    Mixer mixer;
    mixer.play(sound, 3, 1, 0);
    // Three repeats after the first pass make four passes, 200 frames. As the 50 frames all
    // differ, a skipped or doubled one shifts the rest and shows at once.
    const auto out = renderInPieces(mixer, 4 * kFrames);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i].left, sound->frames()[i % kFrames].left) << "frame " << i;
}

TEST(SoundMixer, StoppedChannelFadesOutAndFallsSilent) {
    Mixer mixer;
    const int channel = mixer.play(steady(100000), 0, 1, 0);
    render(mixer, 100);
    mixer.stop(channel);
    // The channel counts as stopped from the call on, even though its fade has still to be
    // rendered.
    EXPECT_FALSE(mixer.isPlaying(channel));
    const auto fade = render(mixer, Mixer::kRampFrames);
    EXPECT_GT(fade.front().left, 0.9f * kLevel);
    // Read backwards the fade must rise, which means that forwards it never gets louder.
    EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend(),
                               [](const auto& a, const auto& b) { return a.left < b.left; }));
    EXPECT_TRUE(silent(render(mixer, 1000)));
    EXPECT_FALSE(mixer.busy());
}

TEST(SoundMixer, MixesChannelsAndDropsOnesThatEnd) {
    Mixer mixer;
    const int brief = mixer.play(steady(100, 0.25f), 0, 1, 0);
    const int longer = mixer.play(steady(1000, 0.125f), 0, 1, 0);
    // Renders exactly the length of the brief sound, so its last frame still holds the sum, 0.25 +
    // 0.125, and the next buffer starts with the longer one alone.
    const auto together = render(mixer, 100);
    EXPECT_FLOAT_EQ(together.back().left, 0.375f);
    const auto alone = render(mixer, 100);
    EXPECT_FLOAT_EQ(alone.front().left, 0.125f);
    EXPECT_FALSE(mixer.isPlaying(brief));
    EXPECT_TRUE(mixer.isPlaying(longer));
}

TEST(SoundMixer, LimitsTheSumToFullScale) {
    Mixer mixer;
    mixer.play(steady(100, 0.8f), 0, 1, 0);
    mixer.play(steady(100, 0.8f), 0, 1, 0);
    const auto out = render(mixer, 10);
    // The sum would be 1.6, so it has to be held at exactly 1.
    EXPECT_EQ(out.front().left, 1.0f);
    EXPECT_EQ(out.front().right, 1.0f);
}

TEST(SoundMixer, NoSoundGivesNoChannel) {
    Mixer mixer;
    EXPECT_EQ(mixer.play(nullptr, 0, 1, 0), -1);
    EXPECT_FALSE(mixer.busy());
}

TEST(SoundMixer, EmptySoundEndsAtOnceEvenWhenLoopingForever) {
    Mixer mixer;
    // With no frames to advance through, repeating forever would never fill a buffer, so the mixer
    // has to end the channel instead.
    const int channel = mixer.play(steady(0), SoundPlayer::kLoopForever, 1, 0);
    EXPECT_TRUE(silent(render(mixer, 10)));
    EXPECT_FALSE(mixer.isPlaying(channel));
}

// Ids are not reused, so an old id cannot reach a newer channel.
TEST(SoundMixer, StaleIdsReachNothing) {
    Mixer mixer;
    const int first = mixer.play(steady(10), 0, 1, 0);
    // Twenty frames outlast the ten-frame sound, so the first channel has ended before the second
    // starts.
    render(mixer, 20);
    const int second = mixer.play(steady(1000), 0, 1, 0);
    EXPECT_NE(first, second);
    // None of these calls may do anything: the first id has ended and -7 was never given out. The
    // second channel must still play at full level.
    mixer.stop(first);
    mixer.setVolume(first, 0);
    mixer.setPan(-7, 1);
    EXPECT_TRUE(mixer.isPlaying(second));
    EXPECT_FLOAT_EQ(render(mixer, 10).front().left, kLevel);
}

} // namespace
