/*
 * Synthesises flames, a spray and a crackle from filtered noise and scattered grains. For each
 * loop, one layer function runs twice with differently seeded generators, and the two results go
 * to Sound::loop as mid and side. A layer is made longer than its loop, modulated by waves that
 * fit the loop exactly, and closed as its last step. The other recipes shape their layers with
 * envelopes that die away and finish as one-shot or mono sounds.
 */
#include "platform/sound/Envelope.h"
#include "platform/sound/Filtering.h"
#include "platform/sound/LoopTiming.h"
#include "platform/sound/Noises.h"
#include "platform/sound/Random.h"
#include "platform/sound/Recipes.h"
#include "platform/sound/Tones.h"

#include <algorithm>
#include <cmath>

namespace {

// Each layer is synthesised for 2.15 s, and the last 0.15 s is folded into the start to leave a 2
// s loop.
constexpr LoopTiming kGlow{2.0, 0.15};
constexpr LoopTiming kRoar{2.0, 0.15};

// One side of a quiet burning: a soft low rush, now and then a pop, and a faint fizz.
Signal glowLayer(Random& random) {
    const double seconds = kGlow.synthesised();
    Signal glow = filtered(whiteNoise(seconds, random), Pass::Low, 600, 0.6);
    // The two waves sum to at most 0.25 either way, so the gain stays between 0.5 and 1. They run
    // at 2 and 3.5 Hz, and their whole cycle counts are what keep the join smooth.
    applyEnvelope(glow, [](double t) {
        return 0.75 + 0.15 * kGlow.wave(t, 4) + 0.1 * kGlow.wave(t, 7, 2.1);
    });
    // Added after the envelope, so the pops keep their own level whatever the flutter is doing. A
    // skew of 3 cubes a random number, so half the pops fall below about an eighth of the
    // amplitude.
    addGrains(glow, random,
              {.length = seconds,
               .rate = 10,
               .lowHz = 900,
               .highHz = 4000,
               .decay = 0.0009,
               .amplitude = 0.9,
               .skew = 3});
    addGrains(glow, random,
              {.length = seconds,
               .rate = 70,
               .lowHz = 2000,
               .highHz = 7000,
               .decay = 0.0004,
               .amplitude = 0.3,
               .skew = 2});
    // Closing comes last because grains struck near the end can ring past the synthesised stretch;
    // that excess has to be cut before the ends are blended.
    kGlow.close(glow);
    return glow;
}

// One side of a large flame: a deep fluttering roar over a turbulent rumble, with crackles.
Signal roarLayer(Random& random) {
    const double seconds = kRoar.synthesised();
    Signal roar = filtered(whiteNoise(seconds, random), Pass::Low, 380, 0.8);
    // The rumble's centre wanders between 130 and 190 Hz, 5 cycles per loop or 2.5 Hz.
    mixInto(roar,
            filtered(
                whiteNoise(seconds, random), Pass::Band,
                [](double t) { return 160 + 30 * kRoar.wave(t, 5); }, 2),
            1.5);
    mixInto(roar, filtered(whiteNoise(seconds, random), Pass::Band, 1500, 0.8), 0.06);
    // A deeper flutter than the glow's: the gain can range from 0.2 to 1.
    applyEnvelope(roar, [](double t) {
        return 0.6 + 0.25 * kRoar.wave(t, 3) + 0.15 * kRoar.wave(t, 8, 1.1);
    });
    addGrains(roar, random,
              {.length = seconds,
               .rate = 25,
               .lowHz = 700,
               .highHz = 3500,
               .decay = 0.001,
               .amplitude = 0.5,
               .skew = 3});
    kRoar.close(roar);
    return roar;
}

} // namespace

// The seeds must differ, or the side layer would merely repeat the mid one.
Sound recipes::glowLoop() {
    Random mid(1001);
    Random side(1002);
    return Sound::loop(glowLayer(mid), glowLayer(side), 0.35, 0.5);
}

Sound recipes::roarLoop() {
    Random mid(1101);
    Random side(1102);
    return Sound::loop(roarLayer(mid), roarLayer(side), 0.5, 0.7);
}

Sound recipes::burnerLighting() {
    constexpr double kLength = 0.9;
    constexpr double kPop = 0.05;
    Random random(1201);
    // The gas rushing out and catching, opening up, then settling to a steady burn.
    const auto rush = [](double t) {
        // The second factor is 1 until 0.12 s, as max holds the exponent at zero, then sinks
        // towards 0.35. At 0.27 s it is 0.35 + 0.65 * 0.37, about 0.59. The plateau begins its own
        // fall at 0.45 s.
        return envelope::plateau(t, 0.12, 0.45, kLength) *
               (0.35 + 0.65 * std::exp(-std::max(0.0, t - 0.12) / 0.15));
    };
    const auto opening = [](double t) {
        // Both branches give 1400 Hz at 0.15 s, so the sweep has no jump there. It reaches 700 Hz
        // at 0.55 s, where min holds it.
        return t < 0.15 ? 250 * std::pow(1400 / 250.0, t / 0.15)
                        : 1400 * std::pow(700 / 1400.0, std::min(1.0, (t - 0.15) / 0.4));
    };
    Signal sound = filtered(whiteNoise(kLength, random), Pass::Band, opening, 0.7);
    mixInto(sound, filtered(whiteNoise(kLength, random), Pass::Low, 220), 0.6);
    // Shaped before the pop is added: at 0.05 s the rush is still only at 0.42 and would weaken
    // the pop with it.
    applyEnvelope(sound, rush);
    // The pop of the flame taking hold.
    addGlide(sound, kPop, 0.07, 230, 80, 0.6, [](double p) { return envelope::pluck(p, 0.03, 5); });
    Signal pop = filtered(whiteNoise(0.06, random), Pass::Low, 1500);
    applyEnvelope(pop, [](double t) { return envelope::strike(t, 0.0005, 0.01); });
    mixInto(sound, pop, 0.5, kPop);
    return Sound::oneShot(sound, kLength, 0.05, 0.8);
}

Sound recipes::sprayHiss() {
    constexpr double kLength = 0.7;
    Random random(1301);
    Signal hiss = filtered(whiteNoise(kLength, random), Pass::High, 2500);
    mixInto(hiss, filtered(whiteNoise(kLength, random), Pass::Band, 7000, 0.8), 0.8);
    // A spit at the start as the valve opens, then a steady hiss.
    applyEnvelope(hiss, [](double t) {
        // The extra factor starts at 1.6 and fades with a time constant of 0.05 s, so the gain
        // goes above 1 during the spit, to about 1.47 at 0.012 s.
        return envelope::plateau(t, 0.012, 0.25, kLength) * (1 + 0.6 * std::exp(-t / 0.05));
    });
    return Sound::mono(hiss, 0.55);
}

Sound recipes::icyCrackle() {
    constexpr double kLength = 1.2;
    Random random(1401);
    // One curve thins both grain layers and sets the frost's level. It peaks at 0.15 s and is down
    // to 0.37 by 0.5 s.
    const auto spread = [](double t) { return envelope::strike(t, 0.15, 0.35); };
    Signal ice = silence(kLength);
    addGrains(ice, random,
              {.length = 1.15,
               .rate = 220,
               .lowHz = 3500,
               .highHz = 11000,
               .decay = 0.0012,
               .amplitude = 0.8,
               .skew = 2.5},
              spread);
    // Crystals tinkling as they form.
    addGrains(ice, random,
              {.length = 1.0,
               .rate = 14,
               .lowHz = 5000,
               .highHz = 9000,
               .decay = 0.03,
               .amplitude = 0.25,
               .skew = 1},
              spread);
    Signal frost = filtered(whiteNoise(kLength, random), Pass::High, 6000);
    applyEnvelope(frost, spread);
    mixInto(ice, frost, 0.05);
    // Filtering the finished mix takes the lows out of the grains as well as the frost.
    return Sound::oneShot(filtered(ice, Pass::High, 1500), kLength, 0.1, 0.6);
}
