#pragma once

#include <string>

// A number as the screens and the report write it: "25", "0.5", "-90".
std::string numberText(double value);

// Rounded to the nearest whole number, halves upwards (-0.5 gives 0).
double roundHalfUp(double value);
