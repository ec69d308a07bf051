#pragma once

#include <array>
#include <cstdint>

// The pH paper's colour scale: a reading of 1 to 14, the colour of each whole band and where
// the paper's pointers stand over the printed strip.
class pHScale {
  public:
    static constexpr double kLowest = 1, kHighest = 14;
    // The colours of the bands 1 to 12, then the one of 13 and up (0xRRGGBB).
    static constexpr std::array<std::uint32_t, 13> kBands{
        0xB83500, 0xE13700, 0xF35601, 0xFA7E02, 0xFBBB01, 0xFCE001, 0xCAE700,
        0x7BC000, 0x057E0A, 0x1B7281, 0x3062F4, 0x2D0490, 0x080046};

    // A container's pH as the paper shows it, within 1 to 14.
    static double clampReading(double ph);
    // The colour of the band a reading falls in (0xRRGGBB).
    static std::uint32_t getpHColor(double ph);
    // The pointers' x on the paper for a reading, paper units.
    static double pointerX(double ph);
};
