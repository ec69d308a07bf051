/*
 * Records the lab's actions as a list of steps; NewReport empties that list and then writes the
 * lab's conditions as its first step.
 */
#include "panel/iReport.h"

#include "panel/ActionType.h"
#include "sim/cDomain.h"

#include <chrono>
#include <sstream>

namespace {

// Default stream formatting keeps six significant digits and drops trailing zeros, so 25.0 becomes
// "25".
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string today() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace

iReport::iReport(cDomain& domain) : domain_(domain) {}

void iReport::NewAction(const std::string& action, std::optional<std::string> a,
                        std::optional<std::string> b, std::optional<std::string> c,
                        std::optional<std::string> d) {
    dlist.push_back({action, std::move(a), std::move(b), std::move(c), std::move(d)});
}

void iReport::NewReport() {
    StepStart = 0;
    dlist.clear();
    ddate = today();
    MainTxt.clear();
    // Must follow the clear, which would otherwise remove this step too.
    NewAction(ActionType::SETLAB, numberText(domain_.sTemp), numberText(domain_.sAtmN),
              numberText(domain_.cSpeed));
}
