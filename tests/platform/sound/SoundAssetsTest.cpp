/*
 * Measures the synthesised sounds of the bank against limits on level, length, joins and tone. One
 * table of names and loop flags feeds the parameterised suites and is also the exact list of names
 * the bank must offer. The tests share one lazily built bank; a single test builds a second to
 * prove that synthesis is repeatable. A second table pairs a phrase with a deferred measurement
 * and its accepted range, so a new expectation about a sound's character is one more row.
 */
#include "platform/sound/SoundBank.h"
#include "tests/platform/sound/Measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The flag decides which suites a sound enters, the join test or the silence test, and must agree
// with what the sound itself reports.
struct Asset {
    const char* name;
    bool loops;
};

const std::vector<Asset> kAssets{
    {"mLeak", true},        {"mSLeak", true},   {"mDrip", false},  {"mDrop", false},
    {"mDropHeater", false}, {"mIgn", false},    {"mIr", false},    {"mPreIgn", false},
    {"mFrz", false},        {"mFreeze", false}, {"mFlame", true},  {"mFlame2", true},
    {"mDelete", false},     {"mClear", false},  {"mReset", false}, {"mAch", false},
    {"Solid", false},       {"Liquid", false},  {"Save", false},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Asset.
void PrintTo(const Asset& asset, std::ostream* out) {
    *out << asset.name;
}

std::vector<Asset> assetsWhereLooping(bool loops) {
    std::vector<Asset> chosen;
    std::copy_if(kAssets.begin(), kAssets.end(), std::back_inserter(chosen),
                 [loops](const Asset& a) { return a.loops == loops; });
    return chosen;
}

// Becomes part of the test's name, so asset names must be unique and hold just letters, digits and
// underscores.
std::string assetName(const testing::TestParamInfo<Asset>& info) {
    return info.param.name;
}

// Synthesis takes a moment, so the tests share one bank.
const SoundBank& bank() {
    // Built on the first call rather than at program start, so listing the tests does not pay for
    // the synthesis.
    static const SoundBank shared;
    return shared;
}

const Sound& soundNamed(const std::string& name) {
    // An unknown name gives this empty sound instead of a null dereference. Two missing names
    // would then compare as equal and fail the test that sounds differ.
    static const Sound none = Sound::mono({}, 1);
    const auto sound = bank().find(name);
    return sound ? *sound : none;
}

// Looks the sound up once and splits it into left and right, so the tests can loop over both
// sides. The aliases below give the fixture three suite names, because each suite is instantiated
// with its own set of assets.
class SoundAsset : public testing::TestWithParam<Asset> {
  protected:
    void SetUp() override {
        sound_ = bank().find(GetParam().name);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // sound_ without checking it.
        ASSERT_NE(sound_, nullptr) << "no sound named " << GetParam().name;
        sides_ = {measure::left(*sound_), measure::right(*sound_)};
    }

    std::shared_ptr<const Sound> sound_;
    std::vector<std::vector<float>> sides_;
};

using SoundAssets = SoundAsset;
using SoundLoops = SoundAsset;
using SoundOneShots = SoundAsset;

TEST_P(SoundAssets, IsAudibleWithoutClipping) {
    for (const auto& side : sides_) {
        // Checked on its own because the peak would miss a NaN: std::max keeps its first argument
        // when the comparison with NaN is false.
        EXPECT_TRUE(
            std::all_of(side.begin(), side.end(), [](float s) { return std::isfinite(s); }));
        EXPECT_LE(measure::peak(side), 1.0);
        EXPECT_GE(measure::peak(side), 0.3);
        EXPECT_GE(measure::rms(side), 0.01);
    }
}

TEST_P(SoundAssets, HasALengthFitForItsUse) {
    EXPECT_EQ(sound_->loops(), GetParam().loops);
    if (GetParam().loops) {
        EXPECT_GE(sound_->seconds(), 1.0);
        EXPECT_LE(sound_->seconds(), 2.0);
    } else {
        EXPECT_GE(sound_->seconds(), 0.1);
        EXPECT_LE(sound_->seconds(), 1.5);
    }
}

// Played again from the start, a loop carries on from its end: the join makes no step or
// kink the sound does not make elsewhere, and no change of level.
TEST_P(SoundLoops, JoinsItsEndToItsStart) {
    for (const auto& side : sides_) {
        const auto n = side.size();
        // The step a listener would hear on going from the last sample back to the first, held
        // against the sound's own rare steps, so a noisy loop is allowed a larger one than a
        // smooth loop.
        EXPECT_LE(std::abs(side[0] - side[n - 1]), measure::rareStep(side, 1));
        // The change of step over the last two samples and the first: (s0 - s[n-1]) - (s[n-1] -
        // s[n-2]), which is the expression written here.
        EXPECT_LE(std::abs(side[0] - 2 * side[n - 1] + side[n - 2]), measure::rareStep(side, 2));
        const double end = sound_->seconds();
        const double before = measure::rms(measure::between(side, end - 0.01, end));
        const double after = measure::rms(measure::between(side, 0, 0.01));
        // Compares the last 10 ms with the first 10 ms, whichever is louder: levels of 0.1 and 0.2
        // give 2 and pass, 0.1 and 0.3 give 3 and fail.
        EXPECT_LT(std::max(before, after) / std::min(before, after), 2.5);
    }
}

// A one-shot that starts or stops abruptly clicks.
TEST_P(SoundOneShots, StartsAndEndsInSilence) {
    for (const auto& side : sides_) {
        const double loudest = measure::peak(side);
        // Limits are relative to the sound's own peak, so a peak of 0.5 allows a first sample of
        // up to 0.005.
        EXPECT_LE(std::abs(side.front()), 0.01 * loudest);
        const double end = sound_->seconds();
        EXPECT_LE(measure::peak(measure::between(side, end - 0.005, end)), 0.02 * loudest);
    }
}

INSTANTIATE_TEST_SUITE_P(Every, SoundAssets, testing::ValuesIn(kAssets), assetName);
INSTANTIATE_TEST_SUITE_P(Every, SoundLoops, testing::ValuesIn(assetsWhereLooping(true)), assetName);
INSTANTIATE_TEST_SUITE_P(Every, SoundOneShots, testing::ValuesIn(assetsWhereLooping(false)),
                         assetName);

TEST(SoundBank, KnowsExactlyTheApplicationsNames) {
    std::vector<std::string> expected;
    expected.reserve(std::size(kAssets));
    for (const auto& asset : kAssets) expected.emplace_back(asset.name);
    auto names = bank().names();
    // Both lists are sorted because the order of names does not matter; a missing, extra or
    // doubled name still shows.
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(bank().find("mNothing"), nullptr);
    EXPECT_EQ(bank().find(""), nullptr);
}

TEST(SoundBank, GivesEachNameItsOwnSound) {
    const auto same = [](const Sound& a, const Sound& b) {
        // With both end iterators given, sounds of different length count as different instead of
        // being read past the end.
        return std::equal(a.frames().begin(), a.frames().end(), b.frames().begin(),
                          b.frames().end(), [](const StereoFrame& x, const StereoFrame& y) {
                              return x.left == y.left && x.right == y.right;
                          });
    };
    // Starting j after i compares each pair once and never a sound with itself: 19 assets make 171
    // pairs.
    for (std::size_t i = 0; i < kAssets.size(); ++i)
        for (std::size_t j = i + 1; j < kAssets.size(); ++j)
            EXPECT_FALSE(same(soundNamed(kAssets[i].name), soundNamed(kAssets[j].name)))
                << kAssets[i].name << " and " << kAssets[j].name;
}

TEST(SoundBank, SynthesisesTheSameSoundsEveryTime) {
    // The samples must match exactly, so any randomness in the synthesis has to repeat from one
    // bank to the next.
    const SoundBank again;
    for (const auto& asset : kAssets) {
        const auto sound = again.find(asset.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(measure::left(*sound), measure::left(soundNamed(asset.name))) << asset.name;
        EXPECT_EQ(measure::right(*sound), measure::right(soundNamed(asset.name))) << asset.name;
    }
}

// What a sound should be like, measured: a value that must fall within [low, high].
struct Character {
    const char* what;
    // A function rather than a value, so the measuring waits until the test runs and building the
    // table does not touch the bank.
    std::function<double()> measured;
    double low;
    double high;
};

std::vector<float> leftOf(const char* name) {
    return measure::left(soundNamed(name));
}

// The samples are a temporary that the span merely views; it lasts to the end of the full
// expression, so the measurement must stay in this one return statement.
double centroidBetween(const char* name, double from, double to) {
    return measure::centroid(measure::between(leftOf(name), from, to));
}

double rmsBetween(const char* name, double from, double to) {
    return measure::rms(measure::between(leftOf(name), from, to));
}

// Stands for no real upper limit, though an infinite result, as from dividing by zero, still
// fails.
constexpr double kHuge = 1e9;

// Relative claims are written as ratios of two stretches or two sounds. A blip that rises from
// 1000 Hz to 1400 Hz gives 1.4, over the 1.3 asked for; one that falls gives less than 1. The
// limits thus hold whatever the absolute pitch or level.
const std::vector<Character> kCharacters{
    {"the discovery chime is tonal", [] { return measure::flatness(leftOf("mAch")); }, 0, 0.01},
    {"the reset chime is tonal", [] { return measure::flatness(leftOf("mReset")); }, 0, 0.02},
    {"the reset chime is bright", [] { return measure::centroid(leftOf("mReset")); }, 1500, kHuge},
    {"the store blip is tonal", [] { return measure::flatness(leftOf("Save")); }, 0, 0.01},
    {"the store blip rises",
     [] { return centroidBetween("Save", 0.09, 0.2) / centroidBetween("Save", 0, 0.07); }, 1.3,
     kHuge},
    {"the spray is a high hiss", [] { return measure::centroid(leftOf("mFrz")); }, 5000, kHuge},
    {"the spray is noise, not tones", [] { return measure::flatness(leftOf("mFrz")); }, 0.2, 1},
    {"the remove swoosh falls",
     [] { return centroidBetween("mDelete", 0, 0.15) / centroidBetween("mDelete", 0.3, 0.45); },
     1.5, kHuge},
    {"a liquid stream sits below 3 kHz", [] { return measure::powerBelow(leftOf("mLeak"), 3000); },
     0.8, 1},
    {"a liquid stream gurgles", [] { return measure::levelVariation(leftOf("mLeak")); }, 0.2,
     kHuge},
    {"pouring grains are a high patter", [] { return measure::powerBelow(leftOf("mSLeak"), 1500); },
     0, 0.1},
    {"a heavy object sounds lower than glass",
     [] { return centroidBetween("mDropHeater", 0, 0.3) / centroidBetween("mDrop", 0, 0.3); }, 0,
     0.6},
    {"the clamp click is over within 50 ms",
     [] { return rmsBetween("mIr", 0.05, 0.15) / rmsBetween("mIr", 0, 0.05); }, 0, 0.1},
    {"the roar is louder than the glow",
     [] { return measure::rms(leftOf("mFlame2")) / measure::rms(leftOf("mFlame")); }, 1.5, kHuge},
    {"the roar is deep", [] { return measure::powerBelow(leftOf("mFlame2"), 1000); }, 0.7, 1},
    {"a drip rises in pitch",
     [] { return centroidBetween("mDrip", 0.02, 0.06) / centroidBetween("mDrip", 0, 0.02); }, 1.2,
     kHuge},
    {"the burner rushes, then settles",
     [] { return rmsBetween("mIgn", 0, 0.3) / rmsBetween("mIgn", 0.6, 0.9); }, 2, kHuge},
    {"the brush sweep is noisy", [] { return measure::flatness(leftOf("mClear")); }, 0.05, 1},
    {"freezing crackles high", [] { return measure::centroid(leftOf("mFreeze")); }, 5000, kHuge},
};

void PrintTo(const Character& character, std::ostream* out) {
    *out << character.what;
}

class SoundCharacter : public testing::TestWithParam<Character> {};

TEST_P(SoundCharacter, IsMeasurable) {
    // A NaN fails both comparisons, so a measurement that broke down cannot pass.
    const double value = GetParam().measured();
    EXPECT_GE(value, GetParam().low) << GetParam().what;
    EXPECT_LE(value, GetParam().high) << GetParam().what;
}

std::string characterName(const testing::TestParamInfo<Character>& info) {
    std::string name = info.param.what;
    // Test names cannot hold spaces or commas, so "a drip rises in pitch" becomes
    // a_drip_rises_in_pitch. Two phrases differing just in punctuation would clash.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Every, SoundCharacter, testing::ValuesIn(kCharacters), characterName);

} // namespace
