#include "platform/sound/Envelope.h"
#include "platform/sound/Filtering.h"
#include "platform/sound/Noises.h"
#include "platform/sound/Random.h"
#include "platform/sound/Recipes.h"
#include "platform/sound/Tones.h"

#include <cmath>
#include <vector>

namespace {

// A resonance of the struck object.
struct Mode {
    double hz;
    double level;
    double decay;
};

// One blow of an object against another: a low thud of the body, a short knock of noise,
// and the object's own ringing.
struct Impact {
    double thudLevel;
    double thudFromHz;
    double thudToHz;
    double thudLength;
    Pass knockPass;
    double knockHz;
    double knockLevel;
    double knockDecay;
    std::vector<Mode> modes;
};

double thudShape(double progress) {
    return envelope::pluck(progress, 0.03, 5);
}

void addImpact(Signal& signal, Random& random, double start, const Impact& impact, double level) {
    if (impact.thudLevel > 0)
        addGlide(signal, start, impact.thudLength, impact.thudFromHz, impact.thudToHz,
                 level * impact.thudLevel, thudShape);
    Signal knock =
        filtered(whiteNoise(impact.knockDecay * 8, random), impact.knockPass, impact.knockHz);
    applyEnvelope(knock, [&](double t) { return envelope::strike(t, 0.0003, impact.knockDecay); });
    mixInto(signal, knock, level * impact.knockLevel, start);
    for (const auto& mode : impact.modes)
        addRing(signal, start + 0.0005, mode.hz, level * mode.level, mode.decay);
}

Sound finish(Signal signal, double seconds, double peak) {
    signal.resize(static_cast<std::size_t>(framesIn(seconds)));
    fadeEdges(signal, 0.0005, 0.04);
    return Sound::mono(signal, peak);
}

const Impact kGlass{
    0.9,
    170,
    90,
    0.09,
    Pass::Low,
    700,
    0.9,
    0.006,
    {{2350, 0.25, 0.06}, {3580, 0.18, 0.045}, {5170, 0.12, 0.03}, {6930, 0.07, 0.02}}};
const Impact kHeavy{
    1,    110,       55,
    0.15, Pass::Low, 400,
    0.8,  0.02,      {{420, 0.2, 0.18}, {1130, 0.15, 0.12}, {1990, 0.1, 0.08}, {2870, 0.06, 0.05}}};
const Impact kClick{
    0,   0,          0,
    0,   Pass::High, 2500,
    0.7, 0.0007,     {{3200, 0.5, 0.012}, {5600, 0.35, 0.008}, {8300, 0.25, 0.005}}};

} // namespace

Sound recipes::glassSetDown() {
    Random random(601);
    Signal sound = silence(0.4);
    addImpact(sound, random, 0, kGlass, 1);
    addImpact(sound, random, 0.045, kGlass, 0.15); // the base settling
    return finish(sound, 0.4, 0.7);
}

Sound recipes::heavySetDown() {
    Random random(701);
    Signal sound = silence(0.6);
    addImpact(sound, random, 0, kHeavy, 1);
    addImpact(sound, random, 0.075, kHeavy, 0.35); // a corner coming down after
    return finish(sound, 0.6, 0.85);
}

Sound recipes::clampClick() {
    Random random(801);
    Signal sound = silence(0.15);
    addImpact(sound, random, 0, kClick, 0.6);
    addImpact(sound, random, 0.018, kClick, 1); // the jaws closing
    return finish(sound, 0.15, 0.7);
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
    sound.resize(static_cast<std::size_t>(framesIn(0.35)));
    // The shower of sparks.
    addGrains(sound, random,
              {.start = kSparks,
               .length = 0.25,
               .rate = 600,
               .lowHz = 3000,
               .highHz = 10000,
               .decay = 0.0004,
               .amplitude = 1.4,
               .skew = 2.5},
              [](double t) { return envelope::strike(t - kSparks, 0.005, 0.07); });
    return finish(filtered(sound, Pass::High, 1200), 0.35, 0.7);
}
