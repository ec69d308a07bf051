#pragma once

#include "platform/sound/Signal.h"

#include <functional>

class Random;

Signal whiteNoise(double seconds, Random& random);

// A gain wandering at random between 1 - depth and 1, moving to a new value every `hold`
// seconds (linearly, so it never steps): the roughness of scraping and brushing.
Signal roughness(double seconds, Random& random, double hold, double depth);

// Short struck grains scattered at random times: sand, sparks, crackles, bristles.
struct Grains {
    double start = 0;    // seconds
    double length = 1;   // seconds
    double rate = 100;   // grains a second at full density
    double lowHz = 2000; // each rings at a random pitch between lowHz and highHz
    double highHz = 6000;
    double decay = 0.001; // seconds
    double amplitude = 1;
    double skew = 1; // above 1: mostly quiet grains and a few loud ones
};
// density(t), 0 to 1 with t in seconds from the start of the signal, thins the grains out.
void addGrains(Signal& signal, Random& random, const Grains& grains,
               const std::function<double(double)>& density = {});
