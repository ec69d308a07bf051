/*
 * Builds five short one-shot cues from nothing: two from band-filtered noise whose pitch sweeps,
 * two from runs of bell notes, and one from plain tones. Each recipe lays down a Signal, shapes it
 * with an envelope, mixes in further layers and hands the result to Sound::oneShot. The noisy ones
 * seed their own Random with a fixed number and draw from it in order, so an extra draw in the
 * middle changes all the noise and grains after it.
 */
#include "platform/sound/Envelope.h"
#include "platform/sound/Filtering.h"
#include "platform/sound/Noises.h"
#include "platform/sound/Random.h"
#include "platform/sound/Recipes.h"
#include "platform/sound/Tones.h"

#include <cmath>
#include <initializer_list>

namespace {

// Bell notes struck one after another, `spacing` seconds apart; the last rings longest.
void addArpeggio(Signal& signal, std::initializer_list<double> notes, double spacing,
                 double amplitude, double decay) {
    std::size_t index = 0;
    for (const double hz : notes) {
        // The index is already one ahead after this test, hence index - 1 for the onset. Five
        // notes at a spacing of 0.05 start at 0, 0.05, 0.1, 0.15 and 0.2 s, and a decay of 0.32
        // becomes 0.448 for the last.
        const bool last = ++index == notes.size();
        addBell(signal, spacing * static_cast<double>(index - 1), hz, amplitude,
                last ? decay * 1.4 : decay);
    }
}

} // namespace

Sound recipes::removeSwoosh() {
    constexpr double kLength = 0.45;
    Random random(1501);
    // The centre falls by a factor of 8 in 0.4 s, evenly in pitch, so it passes about 990 Hz at
    // 0.2 s and then stays at 350.
    Signal swoosh = filtered(whiteNoise(kLength, random), Pass::Band, glide(2800, 350, 0.4), 2.5);
    applyEnvelope(swoosh, [](double t) { return envelope::swell(t, 0, kLength - 0.01); });
    // A faint falling tone makes the direction clear.
    addGlide(swoosh, 0, kLength - 0.01, 900, 280, 0.06,
             [](double p) { return envelope::swell(p, 0, 1); });
    return Sound::oneShot(swoosh, kLength, 0.01, 0.55);
}

Sound recipes::brushSweep() {
    constexpr double kLength = 0.7;
    Random random(1601);
    const auto stroke = [](double t) { return envelope::swell(t, 0, kLength - 0.02); };
    Signal sweep = filtered(whiteNoise(kLength, random), Pass::Band, glide(1400, 3600, 0.6), 0.6);
    // A depth of 0.6 keeps this gain between 0.4 and 1, with a new target every 4 ms.
    multiply(sweep, roughness(kLength, random, 0.004, 0.6));
    // The same stroke curve serves as the gain of the noise and as the density of both grain
    // layers, so all three swell together, peaking at 0.34 s.
    applyEnvelope(sweep, stroke);
    // The bristles flicking, and a few bits of debris knocked along.
    addGrains(sweep, random,
              {.length = kLength,
               .rate = 2500,
               .lowHz = 1500,
               .highHz = 7000,
               .decay = 0.0003,
               .amplitude = 0.25,
               .skew = 2},
              stroke);
    // Density is asked in seconds from the start of the signal, not from this layer's start at
    // 0.1, so the shared stroke stays aligned. There are about 7 candidates before thinning.
    addGrains(sweep, random,
              {.start = 0.1,
               .length = 0.5,
               .rate = 14,
               .lowHz = 1200,
               .highHz = 3500,
               .decay = 0.004,
               .amplitude = 0.4,
               .skew = 1.5},
              stroke);
    return Sound::oneShot(sweep, kLength, 0.02, 0.6);
}

Sound recipes::resetChime() {
    constexpr double kLength = 1.2;
    Random random(1701);
    Signal chime = silence(kLength);
    addArpeggio(chime, {1046.5, 1318.5, 1568.0, 2093.0, 2637.0}, 0.05, 0.5, 0.32);
    // A bright shimmer rising with the notes.
    Signal shimmer = filtered(whiteNoise(0.45, random), Pass::Band, glide(3000, 9000, 0.3), 3);
    // The swell peaks at 0.225 s, just after the last note is struck at 0.2 s.
    applyEnvelope(shimmer, [](double t) { return envelope::swell(t, 0, 0.45); });
    mixInto(chime, shimmer, 0.5);
    return Sound::oneShot(chime, kLength, 0.15, 0.7);
}

Sound recipes::discoveryChime() {
    Signal chime = silence(1.3);
    addArpeggio(chime, {784.0, 1046.5, 1318.5}, 0.13, 0.5, 0.42);
    return Sound::oneShot(chime, 1.3, 0.2, 0.75);
}

Sound recipes::storeBlip() {
    // The curve runs on progress from 0 to 1, so it stretches with the tone: the rise takes 5.6 ms
    // of the 0.07 s note and 9.6 ms of the 0.12 s one.
    const auto blip = [](double p) { return envelope::pluck(p, 0.08, 2); };
    Signal sound = silence(0.25);
    // Equal start and end frequencies make a steady tone. Each note is paired with its octave at a
    // sixth of the level, and the second note lies a fifth higher (660 * 1.5 = 990).
    addGlide(sound, 0, 0.07, 660, 660, 0.6, blip);
    addGlide(sound, 0, 0.07, 1320, 1320, 0.1, blip);
    addGlide(sound, 0.08, 0.12, 990, 990, 0.6, blip);
    addGlide(sound, 0.08, 0.12, 1980, 1980, 0.1, blip);
    return Sound::oneShot(sound, 0.25, 0.03, 0.5);
}
