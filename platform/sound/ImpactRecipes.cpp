#include "platform/sound/Envelope.h"
#include "platform/sound/Filtering.h"
#include "platform/sound/Noises.h"
#include "platform/sound/Random.h"
#include "platform/sound/Recipes.h"
#include "platform/sound/Tones.h"

#include <vector>

namespace {

// The low pitch-dropping boom of a body meeting the desk.
struct Thud {
    double level;
    double fromHz;
    double toHz;
    double length;
};

// The short burst of noise at the moment of contact.
struct Knock {
    Pass pass;
    double hz;
    double level;
    double decay;
};

// A resonance of the struck object.
struct Mode {
    double hz;
    double level;
    double decay;
};

// One blow of an object against another.
struct Impact {
    Thud thud;
    Knock knock;
    std::vector<Mode> modes;
};

const Impact kGlass{
    .thud = {0.9, 170, 90, 0.09},
    .knock = {Pass::Low, 700, 0.9, 0.006},
    .modes = {{2350, 0.25, 0.06}, {3580, 0.18, 0.045}, {5170, 0.12, 0.03}, {6930, 0.07, 0.02}}};
const Impact kHeavy{
    .thud = {1, 110, 55, 0.15},
    .knock = {Pass::Low, 400, 0.8, 0.02},
    .modes = {{420, 0.2, 0.18}, {1130, 0.15, 0.12}, {1990, 0.1, 0.08}, {2870, 0.06, 0.05}}};
const Impact kClick{.thud = {0, 0, 0, 0},
                    .knock = {Pass::High, 2500, 0.7, 0.0007},
                    .modes = {{3200, 0.5, 0.012}, {5600, 0.35, 0.008}, {8300, 0.25, 0.005}}};

void addImpact(Signal& signal, Random& random, double start, const Impact& impact, double level) {
    const Thud& thud = impact.thud;
    if (thud.level > 0)
        addGlide(signal, start, thud.length, thud.fromHz, thud.toHz, level * thud.level,
                 [](double p) { return envelope::pluck(p, 0.03, 5); });
    const Knock& knock = impact.knock;
    Signal burst = filtered(whiteNoise(knock.decay * 8, random), knock.pass, knock.hz);
    applyEnvelope(burst, [&](double t) { return envelope::strike(t, 0.0003, knock.decay); });
    mixInto(signal, burst, level * knock.level, start);
    for (const auto& mode : impact.modes)
        addRing(signal, start + 0.0005, mode.hz, level * mode.level, mode.decay);
}

// The second blow of a sound: when it comes and how hard.
struct Echo {
    double at;    // s after the first
    double level; // 0 to 1
};

// A blow of `impact` at `level` and a second one as `echo` says, as a sound of `seconds`
// with a peak of `peak`.
Sound twoBlows(std::uint64_t seed, const Impact& impact, double level, Echo echo, double seconds,
               double peak = 0.7) {
    Random random(seed);
    Signal sound;
    addImpact(sound, random, 0, impact, level);
    addImpact(sound, random, echo.at, impact, echo.level);
    return Sound::oneShot(sound, seconds, 0.04, peak);
}

} // namespace

Sound recipes::glassSetDown() {
    return twoBlows(601, kGlass, 1, {0.045, 0.15}, 0.4); // then the base settles
}

Sound recipes::heavySetDown() {
    return twoBlows(701, kHeavy, 1, {0.075, 0.35}, 0.6, 0.85); // then a corner comes down
}

Sound recipes::clampClick() {
    return twoBlows(801, kClick, 0.6, {0.018, 1}, 0.15); // then the jaws close
}

Sound recipes::flintStrike() {
    constexpr double kScrape = 0.08;
    constexpr double kSparks = 0.045;
    Random random(901);
    // The wheel scraping across the flint.
    Signal sound =
        filtered(whiteNoise(kScrape, random), Pass::Band, glide(3500, 5500, kScrape), 1.5);
    multiply(sound, roughness(kScrape, random, 0.0015, 0.9));
    applyEnvelope(sound, [](double t) { return envelope::swell(t, 0, kScrape); });
    // The shower of sparks.
    addGrains(sound, random,
              {.start = kSparks,
               .length = 0.25,
               .rate = 600,
               .lowHz = 3000,
               .highHz = 10000,
               .decay = 0.0004,
               .amplitude = 1,
               .skew = 2.5},
              [](double t) { return envelope::strike(t - kSparks, 0.005, 0.07); });
    return Sound::oneShot(filtered(sound, Pass::High, 1200), 0.35, 0.04, 0.7);
}
