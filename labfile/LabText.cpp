/*
 * Number handling shared by the lab text's writer and reader.
 */
#include "labfile/LabText.h"

#include <charconv>
#include <cmath>

namespace LabTextFormat {

double iRound(double value) {
    // -0.125 scales to -12.5, becomes -12 with the half added, and ends as -0.12.
    return std::floor(value * 100 + 0.5) / 100;
}

std::string number(double value) {
    if (value == 0) return "0"; // also for -0
    // Fixed notation in its shortest exact form: "300", "640.5", "-12.25", never "1e+20".
    char text[512];
    // Even the longest double takes under 350 characters here, so the buffer suffices.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

std::optional<double> readNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // from_chars stops at the "x" of "12x" and accepts "inf"; both are refused here.
    if (text.empty() || read.ec != std::errc() || read.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace LabTextFormat
