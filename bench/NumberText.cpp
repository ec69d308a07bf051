/*
 * Writes numbers with up to 12 significant digits and rounds halves towards positive infinity.
 */
#include "bench/NumberText.h"

#include <cmath>
#include <sstream>

std::string numberText(double value) {
    if (value == 0) value = 0; // no "-0"
    std::ostringstream out;
    out.precision(12);
    out << value;
    return out.str();
}

double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}
