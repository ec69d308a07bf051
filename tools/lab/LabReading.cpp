// A lab file read as the app reads it, told as lines or as JSON.
#include "tools/lab/LabReading.h"

#include "db/cDb.h"
#include "labfile/LabFile.h"
#include "labfile/LabLoadable.h"

namespace {

using LabTextFormat::number;

// The record's one flag is told by kind: for a container it means the lid is on, for a heater that
// it is lit.
std::string lineOf(const LabRecord& r) {
    std::string line = "apparatus " + r.name + ": " + r.viewKind + " " + r.modelType + " at " +
                       number(r.x) + ", " + number(r.y);
    // A tube's line ends with the two records it joins; the quoted uid and the flag are told for
    // the other kinds only.
    if (r.isTube()) return line + ", linking " + r.tube1 + " and " + r.tube2;
    line += " \"" + r.uid + "\"";
    if (r.isContainer())
        line += std::string(r.flag ? ", lid on" : "") + ", " + std::to_string(r.contents.size()) +
                " contents entries";
    if (r.isHeater() && r.flag) line += ", lit";
    return line;
}

// Keeps the key in the JSON with null when the file sets no value, so a reader can tell "not set"
// from 0 or false.
template <typename T> nlohmann::json orNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json apparatusOf(const LabRecord& r) {
    nlohmann::json a = {{"name", r.name},
                        {"x", r.x},
                        {"y", r.y},
                        {"viewKind", r.viewKind},
                        {"modelType", r.modelType},
                        {"modelKind", r.modelKind}};
    // A tube keeps only the common keys here; bench() puts its two ends into the links list.
    if (r.isTube()) return a;
    a["displayName"] = r.uid;
    if (r.isHeater()) a["lit"] = r.flag;
    if (!r.isContainer()) return a;
    a["lid"] = r.flag;
    // Set to an empty array before the loop, so a container without contents shows [] instead of
    // lacking the key.
    a["contents"] = nlohmann::json::array();
    for (const LabMatter& m : r.contents)
        a["contents"].push_back(
            {{"substance", m.name}, {"mass", m.mass}, {"temp", m.temp}, {"depth", m.depth}});
    return a;
}

} // namespace

std::optional<LabReading> LabReading::of(const std::string& file, const cDb& db,
                                         std::string& problem) {
    const auto text = LabFile::read(file, problem);
    if (!text) return std::nullopt;
    LabText lab = LabTextFormat::read(*text);
    // The first two tests capture db by reference, so emptyBench must not outlive this call's db.
    const LabBench emptyBench{[&db](const std::string& key) { return db.isPlainSubstance(key); },
                              [&db](const std::string& type) { return db.cData.contains(type); },
                              [](const std::string&) { return std::string(); }};
    // Must run before the reading is built: checkLines() and bench() tell the records in lab_ as
    // they stand and test nothing again.
    LabTextFormat::keepLoadable(lab, emptyBench);
    return LabReading(std::move(lab));
}

std::vector<std::string> LabReading::checkLines() const {
    std::vector<std::string> lines;
    for (const LabRecord& r : lab_.records) lines.push_back(lineOf(r));
    if (lab_.hasStrip) {
        std::string ids;
        // The comma goes in only once ids has text, so the ids 3 and 7 give "3,7" with no comma at
        // either end.
        for (const std::string& id : lab_.stripIds) ids += (ids.empty() ? "" : ",") + id;
        lines.push_back("strip: " + std::to_string(lab_.stripCount) + " equations of \"" + ids +
                        "\"");
    }
    // Generic because the optionals may hold different number types; the unit is added only to a
    // value that is present.
    auto setting = [](const auto& value, const std::string& unit = "") {
        return value ? number(*value) + unit : std::string("the current one");
    };
    // For sExp the outer test asks whether the file sets it at all and the inner one reads the
    // bool, giving three wordings.
    lines.push_back("settings: room temperature " + setting(lab_.sTemp, " °C") + ", atmosphere " +
                    setting(lab_.sAtmN) + ", speed " + setting(lab_.cSpeed) + ", explosions " +
                    (lab_.sExp ? (*lab_.sExp ? "allowed" : "not allowed") : "as they are"));
    for (const std::string& why : lab_.passedOver) lines.push_back("passed over: " + why);
    return lines;
}

// A tube appears twice, in apparatus with its position and in links with its ends, and the shared
// name ties the two entries together.
nlohmann::json LabReading::bench() const {
    nlohmann::json apparatus = nlohmann::json::array(), links = nlohmann::json::array();
    for (const LabRecord& r : lab_.records) {
        apparatus.push_back(apparatusOf(r));
        if (r.isTube()) links.push_back({{"tube", r.name}, {"from", r.tube1}, {"to", r.tube2}});
    }
    // Each inner pair starts with a string key, which is what makes nlohmann::json turn these
    // nested braces into objects and not arrays.
    return {{"apparatus", apparatus},
            {"links", links},
            {"strip", {{"ids", lab_.stripIds}, {"count", lab_.stripCount}}},
            {"settings",
             {{"sTemp", orNull(lab_.sTemp)},
              {"sAtmN", orNull(lab_.sAtmN)},
              {"cSpeed", orNull(lab_.cSpeed)},
              {"sExp", orNull(lab_.sExp)}}},
            {"passedOver", lab_.passedOver}};
}
