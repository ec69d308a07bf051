// Rows of a cloud answer: every column of both row kinds, and empty and unreadable columns.
#include "db/CloudRowFormat.h"
#include "db/ReactionRow.h"
#include "db/Substance.h"
#include "db/TextSplit.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Keeps empty cells in place, which the row readers need because they find a column by its
// position.
std::vector<std::string> columns(const std::string& row) {
    return splitText(row, '~');
}

// Column 0 to 30 of a substance row, each column a distinct value.
const char* kFullSubstance = "Qx~Q(x)2~500~12~1.1~1.2~1.3~1.4~-5~99~61.5~7.5~16711680~65280~255~"
                             "1193046~16777215~0.5~0.1~0.2~0.3~0.4~2~1e-5~2e-5~1~2~3~4~5~Quixium";

// The order of the columns isn't that of the field names: col1 to col4 are columns 12 to 15 and
// col0 comes after them as 16, while alp, column 17, comes before alp1 to alp4.
TEST(CloudSubstanceRow, EveryColumnLandsInItsField) {
    const auto row = cloudSubstanceRow(columns(kFullSubstance));
    // The whole object is compared, so a field too many fails as well as one missing. isNew has no
    // column; the reader adds it to the row itself.
    const json expected = {{"nm", "Qx"},         {"htmlnm", "Q(x)2"}, {"h_c", 500},
                           {"h_d", 12},          {"ds1", 1.1},        {"ds2", 1.2},
                           {"ds3", 1.3},         {"ds4", 1.4},        {"mp", -5},
                           {"bp", 99},           {"mm", 61.5},        {"solu", 7.5},
                           {"col1", 16711680},   {"col2", 65280},     {"col3", 255},
                           {"col4", 1193046},    {"col0", 16777215},  {"alp", 0.5},
                           {"alp1", 0.1},        {"alp2", 0.2},       {"alp3", 0.3},
                           {"alp4", 0.4},        {"tp", 2},           {"KOH", 1e-5},
                           {"KH", 2e-5},         {"MOH", 1},          {"MH", 2},
                           {"ptn1", 3},          {"ptn2", 4},         {"ptn3", 5},
                           {"aname", "Quixium"}, {"isNew", true}};
    EXPECT_EQ(row, expected);
}

TEST(CloudSubstanceRow, EmptyColumnsAreAbsentOrZero) {
    // Only the key, the formula, the heat capacity and the molar mass are given, and the
    // row stops before its last columns.
    const auto row = cloudSubstanceRow(columns("Qy~Qy~300~~~~~~~~40~~~~~~~~~~~"));
    // The row ends at column 21, so solu is an empty cell while tp and those after it have no cell
    // at all. Both cases must read alike.
    for (const char* zero : {"h_d", "mp", "bp", "solu"}) EXPECT_EQ(row[zero], 0) << zero;
    for (const char* absent : {"ds1", "ds2", "ds3", "ds4", "col0", "col1", "col4", "alp", "alp1",
                               "tp", "KOH", "MH", "ptn1", "ptn3", "aname"})
        EXPECT_FALSE(row.contains(absent)) << absent;
    // Without ds1 the density of a solid falls back to the default.
    EXPECT_DOUBLE_EQ(Substance::decode(row).densityOf(1), 1.5);
}

TEST(CloudSubstanceRow, ColumnsThatAreNoWholeNumberLeaveTheirFieldAbsent) {
    // Colours, the category and the pattern frames are whole numbers.
    auto cells = columns(kFullSubstance);
    // Three ways to miss a whole number: a fraction in col0, a word in tp and a digit with a
    // letter after it in ptn1. None may be cut to a number, such as 1 for "1x".
    cells[16] = "0.5";
    cells[22] = "two";
    cells[27] = "1x";
    const auto row = cloudSubstanceRow(cells);
    for (const char* absent : {"col0", "tp", "ptn1"}) EXPECT_FALSE(row.contains(absent));
    // Such a row decodes like any other.
    EXPECT_FALSE(Substance::decode(row).ptn1);
}

// Blanks and line ends around a number are dropped, but any other stray character spoils it. 1e999
// is well formed yet too large for a double, so it gives nothing, as do the words nan and inf.
TEST(CloudNumber, ReadsFiniteDecimalsOnly) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"7", 7},
        {" 7\r\n", 7},
        {"-0.25", -0.25},
        {"1e3", 1000},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"7x", std::nullopt},
        {"x7", std::nullopt},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    // The optional itself is compared, so unreadable text that came back as 0 would fail.
    for (const auto& [text, expected] : cases) EXPECT_EQ(cloudNumber(text), expected) << text;
}

// Column 0 to 15 of a reaction row.
const char* kFullReaction = "Ag_Qx~Ag_Qx~2_1~1_2.5~AgQx_H2~2_0.5~10_900~0.5~0.02~sr~16776960~0.9~"
                            "1~2~1~2";

TEST(CloudReactionRow, EveryColumnLandsInItsField) {
    // Names and numbers are paired by position: Ag_Qx with 2_1 gives Ag 2 and Qx 1. One column can
    // set several fields: the colour in column 10 also sets cIgn, and code 2 in column 13 sets
    // both cExp and cGExp.
    const json expected = {
        {"nm", "Ag_Qx"},     {"cA", {"Ag", "Qx"}},   {"Ag", 2},        {"Qx", 1},
        {"cS", {1, 2.5}},    {"cP", {"AgQx", "H2"}}, {"AgQx", 2},      {"H2", 0.5},
        {"Temp", {10, 900}}, {"cHR", 0.5},           {"cSpeed", 0.02}, {"Type", "sr"},
        {"cIgn", true},      {"cIgnCol", 16776960},  {"cIgnAlp", 0.9}, {"cDet", true},
        {"cExp", true},      {"cGExp", true},        {"cEff", 1},      {"multi", 2}};
    EXPECT_EQ(cloudReactionRow(columns(kFullReaction)), expected);
}

TEST(CloudReactionRow, OptionalColumnsLeftEmptySetNothing) {
    auto cells = columns(kFullReaction);
    // Columns 10 to 15 are the optional ones, from the ignition colour to multi.
    for (size_t c = 10; c <= 15; ++c) cells[c] = "";
    cells[11] = "0.9"; // read only with an ignition colour
    const json row = cloudReactionRow(cells);
    for (const char* absent :
         {"cIgn", "cIgnCol", "cIgnAlp", "cDet", "cExp", "cGExp", "cEff", "multi"})
        EXPECT_FALSE(row.contains(absent)) << absent;
}

TEST(CloudReactionRow, ExplosionCode) {
    const std::tuple<const char*, bool, bool> cases[] = {{"1", true, false},
                                                         {"2", true, true},
                                                         {"", false, false},
                                                         {"3", false, false},
                                                         {"x", false, false}};
    for (const auto& [code, exp, gasExp] : cases) {
        auto cells = columns(kFullReaction);
        cells[13] = code;
        // The row is decoded as well, so a flag the reader leaves out must come back as false.
        const auto row = ReactionRow::decode("Ag_Qx", cloudReactionRow(cells));
        EXPECT_EQ(row.cExp, exp) << code;
        EXPECT_EQ(row.cGExp, gasExp) << code;
    }
}

TEST(CloudReactionRow, MissingCoefficientsAndWindowBoundsAreZero) {
    // Two reactants share one coefficient, so Ag has 2 and Qx falls to 0. The product's cell is
    // empty, the window has a lower bound only, and the row stops before column 7, which holds
    // cHR.
    const json row = cloudReactionRow(columns("Ag_Qx~Ag_Qx~2~1~AgQx~~10"));
    EXPECT_EQ(row["Qx"], 0);
    EXPECT_EQ(row["AgQx"], 0);
    EXPECT_EQ(row["Temp"], json({10, 0}));
    EXPECT_EQ(row["cHR"], 0);
}

} // namespace
