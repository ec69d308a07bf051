/*
 * Cuts a formula into runs of one font size and writes them out as font markup.
 */
#include "db/CGN.h"

namespace {

bool readsAsNumber(char c) {
    return (c >= '0' && c <= '9') || c == ' ';
}

} // namespace

std::vector<FormulaRun> CGN::Ch2(const std::string& htmlnm) {
    std::vector<FormulaRun> runs;
    for (char c : htmlnm) {
        const int size = readsAsNumber(c) ? kNumberSize : kTextSize;
        // A run ends only where the size changes: "H2O" gives H at 23, 2 at 17, O at 23.
        if (runs.empty() || runs.back().fontSize != size) runs.push_back({"", size});
        runs.back().text += c;
    }
    return runs;
}

std::string CGN::markup(const std::vector<FormulaRun>& runs) {
    std::string out;
    for (const auto& run : runs)
        out += "<font size='" + std::to_string(run.fontSize) + "'>" + run.text + "</font>";
    return out;
}
