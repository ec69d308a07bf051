#pragma once

#include <string>

// What the thermometer's value part shows for a mean temperature, °C: rounded to one decimal
// and followed by the degree sign ("23.4℃").
std::string thermometerText(double celsius);
