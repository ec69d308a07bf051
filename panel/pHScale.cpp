/*
 * Turns a pH into a band colour and a pointer position, clamping it first so that both stay on the
 * scale.
 */
#include "panel/pHScale.h"

#include <algorithm>
#include <cmath>

double pHScale::clampReading(double ph) {
    if (std::isnan(ph)) return 7; // no reading at all shows as neutral
    return std::clamp(ph, kLowest, kHighest);
}

std::uint32_t pHScale::getpHColor(double ph) {
    // 7.4 gives index 6; 14 would give 13 and is held at 12.
    const double band = std::floor(clampReading(ph)) - kLowest;
    return kBands[static_cast<size_t>(std::min(band, double(kBands.size() - 1)))];
}

double pHScale::pointerX(double ph) {
    return clampReading(ph) * 10.7 - 137;
}
