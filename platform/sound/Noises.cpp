/*
 * Makes the random raw material of the recipes: noise, a wandering gain and scattered grains. All
 * of it draws from the caller's Random, so the order of calls decides the result.
 */
#include "platform/sound/Noises.h"

#include "platform/sound/Random.h"
#include "platform/sound/Tones.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

Signal whiteNoise(double seconds, Random& random) {
    Signal noise = silence(seconds);
    for (float& s : noise) s = static_cast<float>(random.bipolar());
    return noise;
}

Signal roughness(double seconds, Random& random, double hold, double depth) {
    Signal gain = silence(seconds);
    const auto step = static_cast<std::size_t>(std::max(1, framesIn(hold)));
    double from = 1 - depth * random.uniform();
    double to = 1 - depth * random.uniform();
    for (std::size_t i = 0; i < gain.size(); ++i) {
        // The old target becomes the new start, which keeps the gain continuous. Sample 0 is left
        // out because both ends are already drawn.
        if (i % step == 0 && i > 0) from = std::exchange(to, 1 - depth * random.uniform());
        const double x = static_cast<double>(i % step) / static_cast<double>(step);
        gain[i] = static_cast<float>(from + (to - from) * x);
    }
    return gain;
}

void addGrains(Signal& signal, Random& random, const Grains& grains,
               const std::function<double(double)>& density) {
    const double end = grains.start + grains.length;
    for (double t = grains.start;;) {
        // Gaps are exponentially distributed with a mean of 1 / rate, so grains fall
        // independently: at 2500 a second they average 0.4 ms apart.
        t += -std::log(1 - random.uniform()) / grains.rate;
        if (t >= end) return;
        const double hz = grains.lowHz * std::pow(grains.highHz / grains.lowHz, random.uniform());
        const double level = grains.amplitude * std::pow(random.uniform(), grains.skew);
        const double phase = random.between(0, 2 * std::numbers::pi);
        // Thinning comes after the other draws, so reshaping the density changes which grains are
        // kept but not the times, pitches or levels of the candidates.
        if (density && random.uniform() >= density(t)) continue;
        addRing(signal, t, hz, level, grains.decay, phase);
    }
}
