#pragma once

#include <optional>
#include <string>

// One recorded action of the report: its code and up to four arguments.
struct iReportQuery {
    std::string iAction;
    std::optional<std::string> a, b, c, d;
};
