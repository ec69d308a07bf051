// Reading a lab text, whatever it holds: what cannot be read is passed over and named.
#include "labfile/LabText.h"

#include <array>
#include <cmath>

namespace {

using LabTextFormat::readNumber;

// Bounds past which a value is taken as damage rather than a lab.
constexpr double kMaxPosition = 1e6; // stage units either way
constexpr double kMaxMass = 1e6;     // g
constexpr double kMaxTemp = 1e5;     // °C
constexpr double kLowestTemp = -273; // °C
constexpr double kMaxDepth = 1e4;    // layers
constexpr double kMaxSpeed = 100;    // speed factor
constexpr double kMaxStripCount = 1e6;
constexpr size_t kShownChars = 60; // of a passed-over text in its message

// A view kind the lab text knows, the model kind that goes with it and the fixed model type
// (none for containers, whose type is the container type).
struct KindRule {
    const char* viewKind;
    const char* modelKind;
    const char* modelType;
    size_t fewestFields;
};
constexpr std::array<KindRule, 6> kKinds{{
    {"iDevice", "cDevice", nullptr, 9},
    {"iHeater1", "cHeater", "Heater", 8},
    {"iHeater2", "cHeater", "Heater", 8},
    {"iStructure", "cStructure", "SteelStand", 7},
    {"iTripod", "cTripod", "Tripod", 7},
    {"iTube", "cTube", "Tube", 7},
}};

const KindRule* ruleOf(std::string_view viewKind) {
    for (const KindRule& rule : kKinds)
        if (viewKind == rule.viewKind) return &rule;
    return nullptr;
}

std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> pieces;
    size_t from = 0;
    for (size_t i = text.find(at); i != std::string_view::npos; i = text.find(at, from)) {
        pieces.push_back(text.substr(from, i - from));
        from = i + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

std::string shown(std::string_view text) {
    if (text.size() <= kShownChars) return std::string(text);
    return std::string(text.substr(0, kShownChars)) + "...";
}

std::optional<double> within(std::string_view text, double lowest, double highest) {
    auto value = readNumber(text);
    if (!value || *value < lowest || *value > highest) return std::nullopt;
    return value;
}

std::optional<int> wholeWithin(std::string_view text, double lowest, double highest) {
    auto value = within(text, lowest, highest);
    if (!value || *value != std::floor(*value)) return std::nullopt;
    return static_cast<int>(*value);
}

// One contents entry: name, mass, temperature and depth; why not when it cannot be read.
std::optional<LabMatter> matterOf(std::string_view entry, std::string& why) {
    const auto values = split(entry, '~');
    if (values.size() != 4 || values[0].empty()) {
        why = "it is not a name and three numbers";
        return std::nullopt;
    }
    auto mass = within(values[1], 0, kMaxMass);
    auto temp = within(values[2], kLowestTemp, kMaxTemp);
    auto depth = wholeWithin(values[3], 0, kMaxDepth);
    if (!mass) why = "its mass is no number from 0 to 1000000 g";
    else if (!temp)
        why = "its temperature is no number from -273 to 100000 °C";
    else if (!depth)
        why = "its layer is no whole number from 0";
    if (!mass || !temp || !depth) return std::nullopt;
    return LabMatter{std::string(values[0]), *mass, *temp, *depth};
}

void readContents(std::string_view field, const std::string& owner, LabText& lab,
                  LabRecord& record) {
    for (std::string_view entry : split(field, '^')) {
        if (entry.empty()) continue;
        std::string why;
        if (auto matter = matterOf(entry, why)) record.contents.push_back(*matter);
        else
            lab.passedOver.push_back("contents \"" + shown(entry) + "\" of " + owner + ": " + why);
    }
}

// Why the record cannot be read, or empty when `record` holds it.
std::string readRecord(std::string_view text, LabText& lab, LabRecord& record) {
    const auto f = split(text, '_');
    if (f.size() < 6) return "it has fewer than six fields";
    const KindRule* rule = ruleOf(f[3]);
    if (!rule) return "the view kind \"" + shown(f[3]) + "\" is unknown";
    if (f[5] != rule->modelKind) return "the model kind \"" + shown(f[5]) + "\" is unknown";
    if (rule->modelType && f[4] != rule->modelType)
        return "the model type \"" + shown(f[4]) + "\" is unknown";
    if (f.size() < rule->fewestFields) return "it has too few fields";
    if (f[0].empty()) return "it has no name";
    auto x = within(f[1], -kMaxPosition, kMaxPosition);
    auto y = within(f[2], -kMaxPosition, kMaxPosition);
    if (!x || !y) return "its position is no pair of numbers";
    record.name = f[0];
    record.x = *x;
    record.y = *y;
    record.viewKind = f[3];
    record.modelType = f[4];
    record.modelKind = f[5];
    if (record.isTube()) {
        // A tube saved with a loose end is a record of the lab all the same; a bench passes it
        // over.
        record.tube1 = f[6];
        if (f.size() > 7) record.tube2 = f[7];
        return {};
    }
    record.uid = f.back();
    record.flag = f[6] == "true";
    if (record.isContainer()) {
        // Substance names may hold "_": the contents are every field between the lid flag
        // and the display name.
        std::string contents;
        for (size_t i = 7; i + 1 < f.size(); ++i) {
            if (i > 7) contents += '_';
            contents += f[i];
        }
        readContents(contents, record.name, lab, record);
    }
    return {};
}

void readRecords(std::string_view section, LabText& lab) {
    for (std::string_view piece : split(section, '*')) {
        if (piece.empty()) continue;
        LabRecord record;
        const std::string why = readRecord(piece, lab, record);
        if (why.empty()) lab.records.push_back(std::move(record));
        else
            lab.passedOver.push_back("record \"" + shown(piece) + "\": " + why);
    }
}

template <typename T>
void readSetting(const std::vector<std::string_view>& sections, size_t index, const char* what,
                 std::optional<T> value, std::optional<T>& into, LabText& lab) {
    if (value) into = value;
    else if (index < sections.size())
        lab.passedOver.push_back(std::string("the ") + what + " \"" + shown(sections[index]) +
                                 "\" cannot be read: the current one stays");
    else
        lab.passedOver.push_back(std::string("no ") + what + ": the current one stays");
}

void readStrip(const std::vector<std::string_view>& sections, LabText& lab) {
    if (sections.size() < 2) return;
    lab.hasStrip = true;
    for (std::string_view id : split(sections[1], ','))
        if (!id.empty()) lab.stripIds.emplace_back(id);
    auto count = sections.size() > 2 ? wholeWithin(sections[2], 0, kMaxStripCount) : std::nullopt;
    lab.stripCount = count ? *count : static_cast<int>(lab.stripIds.size());
    if (!count)
        lab.passedOver.emplace_back(
            "the number of equations cannot be read: the strip counts its ids");
}

} // namespace

namespace LabTextFormat {

LabText read(std::string_view text) {
    LabText lab;
    const auto sections = split(text, '$');
    readRecords(sections[0], lab);
    readStrip(sections, lab);
    auto section = [&sections](size_t i) {
        return i < sections.size() ? sections[i] : std::string_view();
    };
    readSetting(sections, 3, "room temperature", within(section(3), kLowestTemp, kMaxTemp),
                lab.sTemp, lab);
    readSetting(sections, 4, "atmosphere", wholeWithin(section(4), 1, 7), lab.sAtmN, lab);
    readSetting(sections, 5, "speed", within(section(5), 0, kMaxSpeed), lab.cSpeed, lab);
    if (sections.size() > 6) lab.sExp = sections[6] == "1";
    else
        lab.passedOver.emplace_back("no explosions setting: the current one stays");
    return lab;
}

} // namespace LabTextFormat
