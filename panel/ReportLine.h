#pragma once

#include "panel/iReportQuery.h"

#include <string>

// The report's line for one recorded action, in the report's colour marks. A numbered line
// begins with the next number after `step`, and `step` becomes that number.
std::string reportLine(const iReportQuery& action, int& step);
