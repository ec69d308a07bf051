/*
 * Turns scenario text into a Scenario whose names, types and ranges have been checked, so that
 * running it can look things up without checking again. parseScenario() goes from settings to
 * containers to actions; the order counts, because actions are checked against the container names
 * gathered just before. The helpers carry a "where" text down with them, and the first problem
 * found ends the reading with a ScenarioError that starts with that place. Substance keys and
 * apparatus types are looked up in the given cDb.
 */
#include "tools/sim/Scenario.h"

#include "db/cDb.h"

#include <set>

namespace {

// These names match the branches of applySettings() in ScenarioRun.cpp. A name added only here
// would pass the check and then change nothing.
const std::set<std::string> kSettings{"sTemp", "sAtmN",  "cSpeed",  "sExp",     "sIgn",
                                      "sFml",  "sSound", "sFilter", "sIgnTemp", "sFrzTemp"};

// The actions that work on one named container. link and unlink name two through "a" and "b", and
// set names none, so they are left out.
const std::set<std::string> kContainerActions{"add",  "heat", "ignite", "freeze",
                                              "stir", "lid",  "clear"};

// Turns the library's type exception into a ScenarioError naming the key. Numbers convert among
// themselves, so 2.7 read as a long gives 2, but a string for a number or a 1 for a bool is
// refused.
template <typename T>
T required(const nlohmann::json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) throw ScenarioError(where + ": \"" + key + "\" is missing");
    try {
        return object.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw ScenarioError(where + ": \"" + key + "\" has the wrong type");
    }
}

// Only a missing key gives the fallback. A key that is present goes through required(), so "lid":
// null is refused as the wrong type.
template <typename T>
T optional(const nlohmann::json& object, const char* key, T fallback, const std::string& where) {
    return object.contains(key) ? required<T>(object, key, where) : fallback;
}

// The speeds the lab offers.
const std::set<double> kSpeeds{0, 0.5, 1, 2, 4};

// The settings that are temperatures, and the coldest the simulation lets a matter be.
const std::set<std::string> kTemperatureSettings{"sTemp", "sIgnTemp", "sFrzTemp"};
constexpr double kAbsoluteZero = -273; // °C

// The limit itself is allowed: -273 passes and -273.5 is refused.
void checkTemperature(double celsius, const std::string& where) {
    if (celsius < kAbsoluteZero)
        throw ScenarioError(where + ": a temperature cannot be below -273 °C");
}

void checkSettings(const nlohmann::json& settings, const std::string& where) {
    if (!settings.is_object()) throw ScenarioError(where + ": settings must be an object");
    for (const auto& [key, value] : settings.items()) {
        if (!kSettings.contains(key))
            throw ScenarioError(where + ": unknown setting \"" + key + "\"");
        // Both kinds are accepted because applySettings() turns a boolean into 1 or 0 before using
        // it.
        if (!value.is_number() && !value.is_boolean())
            throw ScenarioError(where + ": setting \"" + key + "\" must be a number or a boolean");
        // A boolean is refused for the speed, so true does not pass as 1. The lookup compares
        // doubles exactly, which works because each listed speed has an exact binary form.
        if (key == "cSpeed" && !(value.is_number() && kSpeeds.contains(value.get<double>())))
            throw ScenarioError(where + ": cSpeed must be one of 0, 0.5, 1, 2 and 4");
        if (kTemperatureSettings.contains(key) && value.is_number())
            checkTemperature(value.get<double>(), where + ": " + key);
    }
}

// Reads [key, 10, 80] as 10 grams at 80 °C. With two items temp stays empty, and the room
// temperature is filled in only when the matter is added during the run.
ScenarioMatter parseMatter(const nlohmann::json& entry, const cDb& db, const std::string& where) {
    // The size is tested before any item is indexed, and the third item is looked at only when
    // there are three.
    if (!entry.is_array() || entry.size() < 2 || entry.size() > 3 || !entry[0].is_string() ||
        !entry[1].is_number() || (entry.size() == 3 && !entry[2].is_number()))
        throw ScenarioError(where + ": a matter is [substance key, grams, optional °C]");
    ScenarioMatter m{entry[0].get<std::string>(), entry[1].get<double>(), std::nullopt};
    if (entry.size() == 3) m.temp = entry[2].get<double>();
    // addMatter() fetches the row with SDb.at(), which would throw for a key that is not in the
    // table.
    if (!db.SDb.contains(m.key))
        throw ScenarioError(where + ": unknown substance \"" + m.key + "\"");
    // Zero grams is accepted; only a mass below zero is refused.
    if (m.grams < 0) throw ScenarioError(where + ": a mass cannot be negative");
    if (m.temp) checkTemperature(*m.temp, where);
    return m;
}

ScenarioContainer parseContainer(const nlohmann::json& c, const cDb& db, size_t index) {
    // Uses the zero-based position, since the name has not been read yet. Problems in the contents
    // add the name, as in "container 0 (flask)".
    const std::string where = "container " + std::to_string(index);
    if (!c.is_object()) throw ScenarioError(where + ": must be an object");
    ScenarioContainer out;
    out.name = required<std::string>(c, "name", where);
    out.type = required<std::string>(c, "type", where);
    if (!db.cData.contains(out.type))
        throw ScenarioError(where + ": unknown apparatus type \"" + out.type + "\"");
    out.lid = optional<bool>(c, "lid", false, where);
    for (const auto& entry : optional<nlohmann::json>(c, "add", nlohmann::json::array(), where))
        out.add.push_back(parseMatter(entry, db, where + " (" + out.name + ")"));
    return out;
}

void requireContainer(const std::string& name, const std::set<std::string>& names,
                      const std::string& where) {
    // A missing key arrives here as an empty string through optional(), so it gets its own message
    // instead of a search for a container named "".
    if (name.empty()) throw ScenarioError(where + ": names no container");
    if (!names.contains(name)) throw ScenarioError(where + ": no container \"" + name + "\"");
}

ScenarioAction parseAction(const nlohmann::json& a, const cDb& db,
                           const std::set<std::string>& names, size_t index) {
    const std::string where = "action " + std::to_string(index);
    if (!a.is_object()) throw ScenarioError(where + ": must be an object");
    ScenarioAction out;
    out.what = required<std::string>(a, "do", where);
    out.at = optional<long>(a, "at", 0, where);
    // Left empty when absent, because actsBefore() chooses by its presence: with at 2 the action
    // falls before step 3 alone, and with until 5 before steps 3, 4 and 5.
    if (a.contains("until")) out.until = required<long>(a, "until", where);
    if (kContainerActions.contains(out.what)) {
        out.container = optional<std::string>(a, "container", "", where);
        requireContainer(out.container, names, where);
    }
    // Reads what each action needs beyond its container. ignite, freeze and clear need nothing
    // more, so they match no branch and pass the last test through kContainerActions.
    if (out.what == "add")
        out.matter = parseMatter(required<nlohmann::json>(a, "matter", where), db, where);
    else if (out.what == "heat") {
        out.temp = required<double>(a, "temp", where);
        checkTemperature(out.temp, where);
    } else if (out.what == "stir" || out.what == "lid")
        out.on = required<bool>(a, "on", where);
    else if (out.what == "link" || out.what == "unlink") {
        out.a = optional<std::string>(a, "a", "", where);
        out.b = optional<std::string>(a, "b", "", where);
        requireContainer(out.a, names, where);
        requireContainer(out.b, names, where);
        if (out.a == out.b) throw ScenarioError(where + ": a container cannot be linked to itself");
    } else if (out.what == "set") {
        // Every key but the three of the action itself is a setting: {"do": "set", "at": 3,
        // "sTemp": 40} leaves {"sTemp": 40}. Any other stray key is then refused as an unknown
        // setting.
        for (const auto& [key, value] : a.items())
            if (key != "do" && key != "at" && key != "until") out.settings[key] = value;
        checkSettings(out.settings, where);
    } else if (!kContainerActions.contains(out.what)) {
        throw ScenarioError(where + ": unknown action \"" + out.what + "\"");
    }
    return out;
}

} // namespace

Scenario parseScenario(const std::string& text, const cDb& db) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ScenarioError(std::string("malformed JSON: ") + e.what());
    }
    if (!doc.is_object()) throw ScenarioError("the scenario must be a JSON object");
    Scenario s;
    s.settings = optional<nlohmann::json>(doc, "settings", nlohmann::json::object(), "scenario");
    checkSettings(s.settings, "scenario");
    const auto containers = required<nlohmann::json>(doc, "containers", "scenario");
    if (!containers.is_array()) throw ScenarioError("scenario: containers must be a list");
    std::set<std::string> names;
    for (size_t i = 0; i < containers.size(); ++i) {
        s.containers.push_back(parseContainer(containers[i], db, i));
        // insert() reports false for a name already there. Names must be unique because the run
        // keeps its containers in a map keyed by name, where a second entry would not be stored.
        if (!names.insert(s.containers.back().name).second)
            throw ScenarioError("container " + std::to_string(i) + ": the name \"" +
                                s.containers.back().name + "\" is used twice");
    }
    const auto actions =
        optional<nlohmann::json>(doc, "actions", nlohmann::json::array(), "scenario");
    if (!actions.is_array()) throw ScenarioError("scenario: actions must be a list");
    for (size_t i = 0; i < actions.size(); ++i)
        s.actions.push_back(parseAction(actions[i], db, names, i));
    s.steps = required<long>(doc, "steps", "scenario");
    s.every = optional<long>(doc, "every", 0, "scenario");
    // Zero is valid for both: no steps gives the containers as first filled, and an every of 0
    // means no snapshots.
    if (s.steps < 0 || s.every < 0)
        throw ScenarioError("scenario: steps and every cannot be negative");
    return s;
}
