#pragma once

#include <cstdint>
#include <random>
#include <string>

// Ids of shared labs: 36 characters, capital hexadecimal digits in groups of 8-4-4-4-12,
// where characters 25 to 32 are the last 8 digits of the time of making.
class UIDUtil {
  public:
    // An id made now, from the process's own random source.
    static std::string createUID();
    // An id made at nowMs (milliseconds since the Unix epoch) from the random source.
    static std::string createUID(std::uint64_t nowMs, std::mt19937_64& random);
};
