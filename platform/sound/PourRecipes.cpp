/*
 * Synthesises pouring and dripping from filtered noise, grains and short rising tones. The two
 * streams are loops, each built by running a layer function twice with different seeds for mid and
 * side, and closing each layer once everything is mixed in. The drip and the two pours are
 * one-shots whose layers die away by themselves. A single bubble shape serves the bubbles, the
 * drop and the gulp of the liquid pour.
 */
#include "platform/sound/Envelope.h"
#include "platform/sound/Filtering.h"
#include "platform/sound/LoopTiming.h"
#include "platform/sound/Noises.h"
#include "platform/sound/Random.h"
#include "platform/sound/Recipes.h"
#include "platform/sound/Tones.h"

#include <cmath>

namespace {

constexpr LoopTiming kStream{1.6, 0.15};
constexpr LoopTiming kSand{1.6, 0.12};

// A bubble's level over its short life: a quick onset, then dying away.
double bubbleShape(double progress) {
    // The gain peaks at about 0.82 when 4% of the life has passed: for a 50 ms bubble, after 2 ms.
    return envelope::pluck(progress, 0.04, 4);
}

// Bubbles bursting at random: each a sine whose pitch rises as it shrinks.
void addBubbles(Signal& signal, Random& random, double start, double length, double rate,
                double lowHz, double highHz, double amplitude) {
    // The first bubble falls within 1 / rate of the start, and later gaps are random with that
    // mean. Only the onset is held within the length, so a bubble may sound up to 0.06 s past it.
    for (double t = start + random.uniform() / rate; t < start + length;
         t += -std::log(1 - random.uniform()) / rate) {
        const double hz = lowHz * std::pow(highHz / lowHz, random.uniform());
        addGlide(signal, t, random.between(0.025, 0.06), hz, hz * random.between(1.3, 1.8),
                 amplitude * random.between(0.3, 1), bubbleShape);
    }
}

// One side of a pouring stream: noise whose resonance wobbles, a little splash, and bubbles.
Signal streamLayer(Random& random) {
    const double seconds = kStream.synthesised();
    const auto wobble = [](double t) {
        // The centre stays between 420 and 1280 Hz. With 8 and 13 cycles per loop the two waves
        // rarely line up, yet both return to the same point at the join.
        return 850 + 260 * kStream.wave(t, 8) + 170 * kStream.wave(t, 13, 1.3);
    };
    Signal stream = filtered(whiteNoise(seconds, random), Pass::Band, wobble, 1.4);
    // Applied before the splash and bubbles go in, so only the body of the stream surges, between
    // 0.4 and 1.
    applyEnvelope(stream, [](double t) { return 0.7 + 0.3 * kStream.wave(t, 6); });
    mixInto(stream, filtered(whiteNoise(seconds, random), Pass::High, 2500), 0.03);
    addBubbles(stream, random, 0, seconds, 32, 350, 1300, 0.5);
    kStream.close(stream);
    return stream;
}

// One side of grains pouring: a dense patter of tiny clicks, some coarser grains, and the
// hiss of the flow, all surging a little.
Signal sandLayer(Random& random) {
    const double seconds = kSand.synthesised();
    // The product of two waves stays within -1 and 1, so the flow lies between 0.5 and 1. That
    // makes it valid both as a grain density and as the gain of the hiss.
    const auto flow = [](double t) { return 0.75 + 0.25 * kSand.wave(t, 5) * kSand.wave(t, 3); };
    Signal sand = silence(seconds);
    addGrains(sand, random,
              {.length = seconds,
               .rate = 2600,
               .lowHz = 2500,
               .highHz = 9000,
               .decay = 0.0006,
               .amplitude = 0.35,
               .skew = 2},
              flow);
    addGrains(sand, random,
              {.length = seconds,
               .rate = 90,
               .lowHz = 1400,
               .highHz = 4000,
               .decay = 0.0025,
               .amplitude = 0.6,
               .skew = 1.5},
              flow);
    Signal hiss = filtered(whiteNoise(seconds, random), Pass::Band, 5000, 0.7);
    applyEnvelope(hiss, flow);
    mixInto(sand, hiss, 0.15);
    // Grain tails may run past the end, and trimming first saves filtering samples that close()
    // would cut anyway.
    trim(sand, seconds);
    // Must precede closing: the filter starts from rest, so running it over a finished loop would
    // leave the start and end mismatched at the join.
    sand = filtered(sand, Pass::High, 900);
    kSand.close(sand);
    return sand;
}

} // namespace

Sound recipes::liquidStream() {
    // Different seeds keep the two layers from being the same signal.
    Random mid(101);
    Random side(102);
    return Sound::loop(streamLayer(mid), streamLayer(side), 0.4, 0.6);
}

Sound recipes::grainStream() {
    Random mid(201);
    Random side(202);
    return Sound::loop(sandLayer(mid), sandLayer(side), 0.4, 0.55);
}

Sound recipes::drip() {
    Random random(301);
    Signal drop;
    addGlide(drop, 0, 0.07, 850, 2000, 1, bubbleShape);
    // The overtone runs from 0.012 to 0.062 s, inside the main tone's 0.07 s.
    addGlide(drop, 0.012, 0.05, 1500, 2600, 0.25, bubbleShape);
    // The tick of the drop meeting the surface.
    Signal tick = filtered(whiteNoise(0.004, random), Pass::Low, 5000);
    // By the end of the 4 ms burst the gain is down to about 0.013, so its cut-off makes no
    // audible click.
    applyEnvelope(tick, [](double t) { return envelope::strike(t, 0.0005, 0.0008); });
    mixInto(drop, tick, 0.3);
    return Sound::oneShot(drop, 0.2, 0.02, 0.6);
}

Sound recipes::solidPouredIn() {
    Random random(401);
    // The curve thins both layers. It peaks at 0.02 s and is near 0.015 by 0.4 s, so the rattle
    // peters out before its window closes.
    const auto burst = [](double t) { return envelope::strike(t, 0.02, 0.09); };
    Signal rattle;
    addGrains(rattle, random,
              {.length = 0.4,
               .rate = 1400,
               .lowHz = 2200,
               .highHz = 8000,
               .decay = 0.0007,
               .amplitude = 0.5,
               .skew = 2},
              burst);
    // Grains striking the vessel's wall ring it faintly.
    addGrains(rattle, random,
              {.length = 0.3,
               .rate = 60,
               .lowHz = 2500,
               .highHz = 5000,
               .decay = 0.012,
               .amplitude = 0.3,
               .skew = 1.5},
              burst);
    // The high-pass covers the patter and the wall rings together.
    return Sound::oneShot(filtered(rattle, Pass::High, 700), 0.45, 0.05, 0.6);
}

Sound recipes::liquidPouredIn() {
    constexpr double kLength = 0.5;
    Random random(501);
    Signal splash = filtered(whiteNoise(kLength, random), Pass::Band, glide(2200, 800, 0.3), 0.9);
    // The noise fades faster than its pitch falls: at 0.086 s the gain is 0.37 while the centre is
    // still near 1650 Hz.
    applyEnvelope(splash, [](double t) { return envelope::strike(t, 0.006, 0.08); });
    addGlide(splash, 0, 0.05, 220, 420, 0.5, bubbleShape);
    // About six bubbles start between 0.03 and 0.28 s. They are added after the envelope, so they
    // are still heard when the splash has sunk to a few hundredths.
    addBubbles(splash, random, 0.03, 0.25, 24, 500, 1500, 0.4);
    return Sound::oneShot(splash, kLength, 0.05, 0.65);
}
