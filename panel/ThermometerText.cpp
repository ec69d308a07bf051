#include "panel/ThermometerText.h"

#include <cmath>
#include <cstdio>

std::string thermometerText(double celsius) {
    double tenth = std::round(celsius * 10) / 10;
    if (tenth == 0) tenth = 0; // no "-0.0" for a reading just below zero
    char text[32];
    std::snprintf(text, sizeof text, "%.1f℃", tenth);
    return text;
}
