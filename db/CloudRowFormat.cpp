/*
 * Turns the '~' columns of a cloud row into the JSON row that the table types decode. Substance
 * columns go through a table giving each its field and its kind of cell, while reaction columns
 * are handled one by one because some hold '_' lists or set several fields. Both rest on one
 * strict number reader, and the kind of cell decides whether unreadable text becomes 0 or leaves
 * the field out.
 */
#include "db/CloudRowFormat.h"

#include "db/TextSplit.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

using nlohmann::json;

enum class Cell {
    text,           // stored as it is
    optionalText,   // as it is; an empty column leaves the field absent
    number,         // a number; an empty column gives 0
    optionalNumber, // a number; an empty column leaves the field absent
    optionalWhole,  // a whole number (colour, category, pattern frame), else absent
};

struct Column {
    size_t index;
    const char* field;
    Cell cell;
};

constexpr Column kSubstanceColumns[] = {
    {0, "nm", Cell::text},
    {1, "htmlnm", Cell::text},
    {2, "h_c", Cell::number},
    {3, "h_d", Cell::number},
    {4, "ds1", Cell::optionalNumber},
    {5, "ds2", Cell::optionalNumber},
    {6, "ds3", Cell::optionalNumber},
    {7, "ds4", Cell::optionalNumber},
    {8, "mp", Cell::number},
    {9, "bp", Cell::number},
    {10, "mm", Cell::number},
    {11, "solu", Cell::number},
    {12, "col1", Cell::optionalWhole},
    {13, "col2", Cell::optionalWhole},
    {14, "col3", Cell::optionalWhole},
    {15, "col4", Cell::optionalWhole},
    {16, "col0", Cell::optionalWhole},
    {17, "alp", Cell::optionalNumber},
    {18, "alp1", Cell::optionalNumber},
    {19, "alp2", Cell::optionalNumber},
    {20, "alp3", Cell::optionalNumber},
    {21, "alp4", Cell::optionalNumber},
    {22, "tp", Cell::optionalWhole},
    {23, "KOH", Cell::optionalNumber},
    {24, "KH", Cell::optionalNumber},
    {25, "MOH", Cell::optionalNumber},
    {26, "MH", Cell::optionalNumber},
    {27, "ptn1", Cell::optionalWhole},
    {28, "ptn2", Cell::optionalWhole},
    {29, "ptn3", Cell::optionalWhole},
    {30, "aname", Cell::optionalText},
};

// Whole values as integers, as the built-in tables hold them.
json numberJson(double value) {
    // Below this size a double holds whole numbers exactly, so the cast loses nothing: 80.0
    // becomes 80, while 0.1 stays a double.
    constexpr double kExact = 9007199254740992.0; // 2^53
    if (value == std::floor(value) && std::abs(value) < kExact)
        return static_cast<long long>(value);
    return value;
}

// No value means that the caller leaves the field out of the row, which differs from storing a 0.
std::optional<json> cellValue(const std::string& text, Cell cell) {
    switch (cell) {
    case Cell::text:
        return json(text);
    case Cell::optionalText:
        if (text.empty()) return std::nullopt;
        return json(text);
    case Cell::number:
        // Unreadable text gives 0 here too, not just an empty column.
        return numberJson(cloudNumber(text).value_or(0));
    case Cell::optionalNumber:
        if (const auto n = cloudNumber(text)) return numberJson(*n);
        return std::nullopt;
    case Cell::optionalWhole: {
        const auto n = cloudNumber(text);
        // The range is tested before the cast to int, which would be undefined beyond it. "2.5" is
        // dropped, not rounded.
        if (!n || *n != std::floor(*n) || std::abs(*n) > INT_MAX) return std::nullopt;
        return json(static_cast<int>(*n));
    }
    }
    return std::nullopt;
}

std::vector<std::string> textList(const std::string& text) {
    if (text.empty()) return {};
    return splitText(text, '_');
}

std::vector<double> numberList(const std::string& text) {
    std::vector<double> numbers;
    // An unreadable item becomes 0 instead of being skipped, so later numbers keep their places
    // beside their keys.
    for (const auto& item : textList(text)) numbers.push_back(cloudNumber(item).value_or(0));
    return numbers;
}

json numbersJson(const std::vector<double>& numbers) {
    // Starting from an array makes an empty list come out as [] and not as null.
    json list = json::array();
    for (double n : numbers) list.push_back(numberJson(n));
    return list;
}

// Each key's coefficient in a field named by the key; a missing coefficient is 0.
void putCoefficients(json& row, const std::vector<std::string>& keys,
                     const std::vector<double>& coefficients) {
    // Keys and coefficients pair up by position, and surplus coefficients are ignored: Ag and Cl
    // with "2" give Ag 2 and Cl 0.
    for (size_t k = 0; k < keys.size(); ++k)
        row[keys[k]] = numberJson(k < coefficients.size() ? coefficients[k] : 0);
}

} // namespace

// The whole text between the outer blanks must be a number, so "12abc" and "+5" are rejected.
// from_chars ignores the locale, so the decimal mark is always a point.
std::optional<double> cloudNumber(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // from_chars accepts "inf" and "nan", hence the separate test for a finite value.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A row starting "Q0~Q0~500~~3~~" gives h_c 500, h_d 0 and ds1 3, and has no ds2.
json cloudSubstanceRow(const std::vector<std::string>& columns) {
    json row = json::object();
    for (const auto& c : kSubstanceColumns)
        if (auto value = cellValue(pieceAt(columns, c.index), c.cell)) row[c.field] = *value;
    row["isNew"] = true;
    return row;
}

// For example, "Ag_Q0~Ag_Q0~1_1~1_2~AgCl~1~0_100" gives cA [Ag, Q0], cS [1, 2], cP [AgCl], Temp
// [0, 100] and a field of 1 for each of Ag, Q0 and AgCl.
json cloudReactionRow(const std::vector<std::string>& columns) {
    const std::string key = pieceAt(columns, 0);
    const auto reactants = textList(pieceAt(columns, 1));
    const auto products = textList(pieceAt(columns, 4));
    json row = json::object();
    // Coefficients first: a key spelt like a field of the row cannot overwrite that field.
    putCoefficients(row, reactants, numberList(pieceAt(columns, 2)));
    putCoefficients(row, products, numberList(pieceAt(columns, 5)));
    row["nm"] = key;
    row["cA"] = reactants;
    row["cS"] = numbersJson(numberList(pieceAt(columns, 3)));
    row["cP"] = products;
    auto window = numberList(pieceAt(columns, 6));
    // Temp always gets exactly two numbers: "25" becomes [25, 0], and a third number is dropped.
    window.resize(2, 0);
    row["Temp"] = numbersJson(window);
    row["cHR"] = numberJson(cloudNumber(pieceAt(columns, 7)).value_or(0));
    row["cSpeed"] = numberJson(cloudNumber(pieceAt(columns, 8)).value_or(0));
    row["Type"] = pieceAt(columns, 9);
    // Any text in this column turns cIgn on; if it is not a whole number, the colour is 0. With an
    // empty column all three fields stay absent and column 11 is not read.
    if (const std::string ignition = pieceAt(columns, 10); !ignition.empty()) {
        row["cIgn"] = true;
        row["cIgnCol"] = cellValue(ignition, Cell::optionalWhole).value_or(0);
        row["cIgnAlp"] = numberJson(cloudNumber(pieceAt(columns, 11)).value_or(0));
    }
    // Any text sets the flag, even "0".
    if (!pieceAt(columns, 12).empty()) row["cDet"] = true;
    const std::string explosion = pieceAt(columns, 13);
    if (explosion == "1" || explosion == "2") row["cExp"] = true;
    // "2" sets both flags, "1" just cExp, and other text neither.
    if (explosion == "2") row["cGExp"] = true;
    if (auto effect = cellValue(pieceAt(columns, 14), Cell::optionalNumber)) row["cEff"] = *effect;
    if (auto multi = cellValue(pieceAt(columns, 15), Cell::optionalNumber)) row["multi"] = *multi;
    return row;
}
