#pragma once

#include <string>
#include <vector>

// A piece of a chooser item's formula text in one font size.
struct FormulaRun {
    std::string text;
    int fontSize = 0;
    bool operator==(const FormulaRun&) const = default;
};

// The formula text of a chooser item: the formula in size 23 with its numbers in size 17.
class CGN {
  public:
    static constexpr int kTextSize = 23;
    static constexpr int kNumberSize = 17;

    static std::vector<FormulaRun> Ch2(const std::string& htmlnm);
    // The runs as font markup: <font size='23'>Fe(NO</font><font size='17'>3</font>...
    static std::string markup(const std::vector<FormulaRun>& runs);
};
