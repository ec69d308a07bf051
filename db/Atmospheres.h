#pragma once

#include <optional>
#include <string>
#include <vector>

// One of the lab's atmospheres: its gases and their volume fractions.
struct AtmospherePreset {
    int number = 0;
    std::string name;
    std::vector<std::string> gases;
    std::vector<double> fractions;
};

// The preset numbered n (1 to 7); none for any other number.
std::optional<AtmospherePreset> atmospherePreset(int n);
