#pragma once

#include "bench/iReportQuery.h"

#include <string>

// The report's colour marks, written as the report text has always had them.
inline constexpr const char* kMarkBlack = "<font color= '#000000'>";
inline constexpr const char* kMarkGrey1 = "<font color = '#666666'>";
inline constexpr const char* kMarkGrey2 = "<font color= '#666666'>";

// The report's line for one recorded action, in the report's colour marks. A numbered line
// begins with the next number after `step`, and `step` becomes that number.
std::string reportLine(const iReportQuery& action, int& step);
