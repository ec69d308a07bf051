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

} // namespace

Sound recipes::glassSetDown() {
    Random random(601);
    Signal sound;
    addImpact(sound, random, 0, kGlass, 1);
    addImpact(sound, random, 0.045, kGlass, 0.15); // the base settling
    return Sound::oneShot(sound, 0.4, 0.04, 0.7);
}

Sound recipes::heavySetDown() {
    Random random(701);
    Signal sound;
    addImpact(sound, random, 0, kHeavy, 1);
    addImpact(sound, random, 0.075, kHeavy, 0.35); // a corner coming down after
    return Sound::oneShot(sound, 0.6, 0.04, 0.85);
}

Sound recipes::clampClick() {
    Random random(801);
    Signal sound;
    addImpact(sound, random, 0, kClick, 0.6);
    addImpact(sound, random, 0.018, kClick, 1); // the jaws closing
    return Sound::oneShot(sound, 0.15, 0.04, 0.7);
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
