// The headless simulation: scenarios read from JSON, run on the model, reported as JSON; the
// corvane-sim program around it.
#include "tools/sim/Scenario.h"
#include "db/cDb.h"
#include "sim/cDomain.h"
#include "tests/fixtures/ProgramRun.h"
#include "tools/sim/ScenarioRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kSolid = 1, kGas = 3, kSolution = 4;

json simulate(const std::string& text) {
    cDomain domain;
    cDb db(domain);
    return runScenario(parseScenario(text, db), domain);
}

// Runs corvane-sim on a scenario file, or with "-" and the file on standard input.
ProgramRun runTool(const std::filesystem::path& scenario, bool viaStdin = false) {
    if (viaStdin) return runProgram({CORVANE_SIM_TOOL, "-"}, {.input = scenario});
    return runProgram({CORVANE_SIM_TOOL, scenario.string()});
}

std::filesystem::path writeScenario(const std::string& name, const std::string& text) {
    auto path = std::filesystem::path(::testing::TempDir()) / (name + ".json");
    std::ofstream(path) << text;
    return path;
}

std::filesystem::path example(const std::string& name) {
    return std::filesystem::path(CORVANE_SOURCE_DIR) / "tools" / "sim" / "examples" / name;
}

const json& containerNamed(const json& containers, const std::string& name) {
    for (const auto& c : containers)
        if (c["name"] == name) return c;
    static const json none;
    ADD_FAILURE() << "no container " << name;
    return none;
}

double massOf(const json& container, const std::string& key, int state = -1) {
    double sum = 0;
    for (const auto& m : container["stack"])
        if (m["key"] == key && (state < 0 || m["state"] == state)) sum += m["mass"].get<double>();
    return sum;
}

const json* matterIn(const json& container, const std::string& key, int state) {
    for (const auto& m : container["stack"])
        if (m["key"] == key && m["state"] == state) return &m;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The program.

TEST(SimToolTest, ZincInHydrochloricAcidExample) {
    const auto r = runTool(example("zinc-in-acid.json"));
    ASSERT_EQ(r.code, 0) << r.err;
    const json out = json::parse(r.out);
    EXPECT_EQ(out["steps"], 300);
    ASSERT_EQ(out["containers"].size(), 1u);
    const json& a = out["containers"][0];
    EXPECT_EQ(a["name"], "A");
    EXPECT_EQ(a["type"], "Beaker1");
    EXPECT_EQ(a["lid"], false);
    EXPECT_EQ(a["exploded"], false);
    for (const char* field : {"temp", "pH", "totalVol", "totalMVol", "totalLVol"})
        EXPECT_TRUE(a[field].is_number()) << field;
    for (const auto& m : a["stack"])
        for (const char* field : {"key", "state", "mass", "temp", "depth", "vol"})
            EXPECT_TRUE(m.contains(field)) << field;

    // The report agrees with its own stack: every solute here is a solid or a gas when pure.
    double mass = 0, heat = 0, all = 0, notGas = 0, liquid = 0;
    for (const auto& m : a["stack"]) {
        const double mm = m["mass"], vol = m["vol"];
        mass += mm;
        heat += mm * m["temp"].get<double>();
        all += vol;
        if (m["state"] != kGas) notGas += vol;
        if (m["state"] == 2 || m["state"] == kSolution) liquid += vol;
    }
    EXPECT_NEAR(a["temp"].get<double>(), heat / mass, 1e-9);
    EXPECT_NEAR(a["totalVol"].get<double>(), all, 1e-9);
    EXPECT_NEAR(a["totalMVol"].get<double>(), notGas, 1e-9);
    EXPECT_NEAR(a["totalLVol"].get<double>(), liquid, 1e-9);

    EXPECT_GT(massOf(a, "H2", kGas), 0);
    const double zinc = massOf(a, "Zn");
    EXPECT_LT(zinc, 2);
    // One zinc chloride for every zinc.
    EXPECT_NEAR(massOf(a, "ZnCl2"), (2 - zinc) / 65.38 * 136.28, 1e-9);

    ASSERT_EQ(out["reactions"].size(), 1u);
    EXPECT_EQ(out["reactions"][0]["id"], "HCl_Zn");
    EXPECT_EQ(out["reactions"][0]["container"], "A");
    EXPECT_GE(out["reactions"][0]["step"].get<int>(), 1);

    ASSERT_EQ(out["snapshots"].size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out["snapshots"][i]["step"], 100 * (i + 1));
    EXPECT_EQ(out["snapshots"][2]["containers"], out["containers"]);
    EXPECT_LT(massOf(out["snapshots"][1]["containers"][0], "Zn"),
              massOf(out["snapshots"][0]["containers"][0], "Zn"));
}

TEST(SimToolTest, ReadsTheScenarioFromStandardInput) {
    const auto fromFile = runTool(example("zinc-in-acid.json"));
    const auto fromStdin = runTool(example("zinc-in-acid.json"), true);
    ASSERT_EQ(fromStdin.code, 0) << fromStdin.err;
    EXPECT_EQ(json::parse(fromStdin.out), json::parse(fromFile.out));
}

struct BadInput {
    const char* label;
    const char* text;
};

class BadScenarioTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadScenarioTest, RejectedWithExitCode2AndNoOutput) {
    const auto& c = GetParam();
    const auto r = runTool(writeScenario(c.label, c.text));
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(r.err.empty());

    cDomain domain;
    cDb db(domain);
    EXPECT_THROW(parseScenario(c.text, db), ScenarioError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScenarioTest,
    ::testing::Values(
        BadInput{"MalformedJson", R"({"containers": [{"name": "A", "type": "Beaker1"}], )"},
        BadInput{"NotAnObject", R"([1, 2, 3])"},
        BadInput{"UnknownApparatus",
                 R"({"containers": [{"name": "A", "type": "Cauldron"}], "steps": 1})"},
        BadInput{"UnknownSubstance",
                 R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["Zq", 1]]}],
                     "steps": 1})"},
        BadInput{"UnknownSubstanceAdded",
                 R"({"containers": [{"name": "A", "type": "Beaker1"}],
                     "actions": [{"at": 0, "do": "add", "container": "A", "matter": ["Zq", 1]}],
                     "steps": 1})"},
        BadInput{"ActionNamesNoContainer",
                 R"({"containers": [{"name": "A", "type": "Beaker1"}],
                     "actions": [{"at": 0, "do": "heat", "temp": 500}], "steps": 1})"},
        BadInput{"ActionNamesAnUnknownContainer",
                 R"({"containers": [{"name": "A", "type": "Beaker1"}],
                     "actions": [{"at": 0, "do": "stir", "container": "B", "on": true}],
                     "steps": 1})"},
        BadInput{"LinkNamesOneContainer",
                 R"({"containers": [{"name": "A", "type": "Beaker1"}],
                     "actions": [{"at": 0, "do": "link", "a": "A"}], "steps": 1})"},
        // A speed the lab does not offer; a negative one would run reactions backwards.
        BadInput{"NegativeSpeed", R"({"settings": {"cSpeed": -1}, "containers": [], "steps": 1})"},
        BadInput{"SpeedBetweenTheOffered",
                 R"({"settings": {"cSpeed": 3}, "containers": [], "steps": 1})"},
        BadInput{"SpeedSetMidway",
                 R"({"containers": [], "actions": [{"at": 1, "do": "set", "cSpeed": 8}],
                     "steps": 2})"},
        // Below absolute zero the simulation would hold a matter at -273 C and lose the rest.
        BadInput{"MatterBelowAbsoluteZero",
                 R"({"containers": [{"name": "A", "type": "Beaker1",
                                     "add": [["H2O", 5, -500]]}], "steps": 1})"},
        BadInput{"HeaterBelowAbsoluteZero",
                 R"({"containers": [{"name": "A", "type": "Beaker1"}],
                     "actions": [{"at": 0, "do": "heat", "container": "A", "temp": -300}],
                     "steps": 1})"},
        BadInput{"RoomBelowAbsoluteZero",
                 R"({"settings": {"sTemp": -274}, "containers": [], "steps": 1})"},
        BadInput{"FreezeSprayBelowAbsoluteZeroSetMidway",
                 R"({"containers": [], "actions": [{"at": 1, "do": "set", "sFrzTemp": -400}],
                     "steps": 2})"}),
    [](const auto& info) { return std::string(info.param.label); });

// The on/off settings are booleans; a scenario may give them as such.
TEST(SimToolTest, AcceptsBooleanSettings) {
    const auto r = runTool(writeScenario("boolean-settings", R"({
        "settings": {"sExp": false, "sIgn": true, "sSound": false},
        "containers": [{"name": "A", "type": "TT"}],
        "actions": [{"at": 1, "do": "set", "sFml": false}],
        "steps": 2})"));
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(json::parse(r.out)["steps"], 2);
}

TEST(SimToolTest, MissingScenarioFileIsBadInput) {
    const auto r = runTool(std::filesystem::path(::testing::TempDir()) / "no-such-scenario.json");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
}

// ---------------------------------------------------------------------------------------------
// Scenarios.

TEST(ScenarioTest, ContainersAreReportedInTheirOrderWithoutSnapshotsUnlessAsked) {
    const json out = simulate(R"({
        "containers": [{"name": "B", "type": "TT"}, {"name": "A", "type": "Beaker2"}],
        "steps": 2})");
    ASSERT_EQ(out["containers"].size(), 2u);
    EXPECT_EQ(out["containers"][0]["name"], "B");
    EXPECT_EQ(out["containers"][0]["type"], "TT");
    EXPECT_EQ(out["containers"][1]["name"], "A");
    EXPECT_FALSE(out.contains("snapshots"));
    EXPECT_TRUE(out["reactions"].empty());
    EXPECT_NEAR(out["containers"][0]["totalVol"].get<double>(), 50, 1e-9);
    EXPECT_NEAR(out["containers"][1]["totalVol"].get<double>(), 100, 1e-9);
}

TEST(ScenarioTest, AddActsJustBeforeTheStepAfterIt) {
    const json out = simulate(R"({
        "containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 50]]}],
        "actions": [{"at": 3, "do": "add", "container": "A", "matter": ["Au", 2, 80]}],
        "steps": 5, "every": 1})");
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        const json& a = out["snapshots"][step - 1]["containers"][0];
        const json* gold = matterIn(a, "Au", kSolid);
        if (step <= 3) {
            EXPECT_EQ(gold, nullptr);
        } else {
            ASSERT_NE(gold, nullptr);
            EXPECT_EQ((*gold)["mass"], 2);
        }
    }
    // The water was in the stack from the first step on.
    EXPECT_NE(matterIn(out["snapshots"][0]["containers"][0], "H2O", 2), nullptr);
}

// The heater acts before steps 1 to 10; before the first step the water is not yet in the
// stack, so it is heated nine times.
TEST(ScenarioTest, UntilRepeatsTheActionThroughItsLastStep) {
    const json out = simulate(R"({
        "containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 100]]}],
        "actions": [{"at": 0, "until": 10, "do": "heat", "container": "A", "temp": 500}],
        "steps": 13, "every": 1})");
    auto waterTemp = [&](int step) {
        const json* w = matterIn(out["snapshots"][step - 1]["containers"][0], "H2O", 2);
        EXPECT_NE(w, nullptr) << step;
        return w ? (*w)["temp"].get<double>() : 0;
    };
    EXPECT_EQ(waterTemp(1), 25);
    // A little of each inflow goes on evaporating, the rest warms the water.
    EXPECT_NEAR(waterTemp(2) - waterTemp(1), 0.112, 0.003);
    EXPECT_NEAR(waterTemp(10) - waterTemp(9), 0.112, 0.003);
    EXPECT_LT(std::abs(waterTemp(12) - waterTemp(11)), 0.002);
    EXPECT_NEAR(waterTemp(10) - 25, 9 * 0.112, 0.03);
}

TEST(ScenarioTest, MattersTakeTheRoomTemperatureUnlessGiven) {
    const json out = simulate(R"({"settings": {"sTemp": 40},
        "containers": [{"name": "A", "type": "Beaker1", "add": [["Au", 2], ["Ag", 2, 70]]}],
        "steps": 1})");
    const json& a = out["containers"][0];
    ASSERT_NE(matterIn(a, "Au", kSolid), nullptr);
    ASSERT_NE(matterIn(a, "Ag", kSolid), nullptr);
    EXPECT_EQ((*matterIn(a, "O2", kGas))["temp"], 40) << "the air is at room temperature";
    EXPECT_EQ((*matterIn(a, "Au", kSolid))["temp"], 40);
    EXPECT_EQ((*matterIn(a, "Ag", kSolid))["temp"], 70);
}

TEST(ScenarioTest, PresetMixtureAddsItsComponents) {
    const json out = simulate(R"({
        "containers": [{"name": "A", "type": "Beaker1", "lid": true, "add": [["HCl_", 50]]}],
        "steps": 4})");
    const json& a = out["containers"][0];
    EXPECT_NEAR(massOf(a, "HCl"), 7, 1e-9);
    EXPECT_NEAR(massOf(a, "H2O"), 43, 1e-9);
    EXPECT_NEAR(massOf(a, "HCl", kSolution), 7, 1e-9) << "the hydrogen chloride dissolves";
    EXPECT_EQ(massOf(a, "HCl_"), 0);
}

struct AtmosphereCase {
    int preset;
    std::set<std::string> gases;
};

class AtmosphereTest : public ::testing::TestWithParam<AtmosphereCase> {};

TEST_P(AtmosphereTest, PresetFillsTheVessels) {
    const auto& c = GetParam();
    const json out =
        simulate(R"({"settings": {"sAtmN": )" + std::to_string(c.preset) +
                 R"(}, "containers": [{"name": "A", "type": "Beaker1"}], "steps": 1})");
    std::set<std::string> gases;
    for (const auto& m : out["containers"][0]["stack"]) {
        gases.insert(m["key"].get<std::string>());
        EXPECT_EQ(m["state"], kGas);
    }
    EXPECT_EQ(gases, c.gases);
}

INSTANTIATE_TEST_SUITE_P(Presets, AtmosphereTest,
                         ::testing::Values(AtmosphereCase{1, {"O2"}}, AtmosphereCase{2, {"N2"}},
                                           // The helium share of a beaker weighs less than a
                                           // microgram: a trace, not a record.
                                           AtmosphereCase{4, {"O2", "N2", "Ar", "CO2", "Ne"}},
                                           AtmosphereCase{5, {"H2"}}, AtmosphereCase{7, {"CO2"}}),
                         [](const auto& info) {
                             return "Preset" + std::to_string(info.param.preset);
                         });

TEST(ScenarioTest, ProtectiveGasFillsAQuarterLitreOfNitrogen) {
    const json out = simulate(R"({"settings": {"sAtmN": 2},
        "containers": [{"name": "A", "type": "Beaker1"}], "steps": 2})");
    const json& a = out["containers"][0];
    EXPECT_NEAR(massOf(a, "N2"), 250 * 0.001145, 1e-12);
}

TEST(ScenarioTest, LiddedBeakerKeepsTheHydrogen) {
    const json out = simulate(R"({
        "containers": [{"name": "A", "type": "Beaker1", "lid": true,
                        "add": [["HCl_", 50], ["Zn", 2]]}],
        "actions": [{"at": 200, "do": "lid", "container": "A", "on": false}],
        "steps": 201, "every": 200})");
    const json& before = out["snapshots"][0]["containers"][0];
    EXPECT_EQ(before["lid"], true);
    const double zincUsed = 2 - massOf(before, "Zn");
    ASSERT_GT(zincUsed, 0);
    EXPECT_NEAR(massOf(before, "H2"), zincUsed / 65.38 * 2.02, 1e-9);
    EXPECT_EQ(out["containers"][0]["lid"], false);
}

TEST(ScenarioTest, ExplosionIsReported) {
    const json out = simulate(R"({"settings": {"sTemp": 30},
        "containers": [{"name": "A", "type": "Beaker1", "add": [["H2", 0.01]]}],
        "steps": 3})");
    EXPECT_EQ(out["containers"][0]["exploded"], true);
    ASSERT_FALSE(out["reactions"].empty());
    EXPECT_EQ(out["reactions"][0]["id"], "H2_O2");
    EXPECT_EQ(out["reactions"][0]["container"], "A");
}

struct ToolCase {
    const char* label;
    bool used;
    double target; // the tool's temperature setting
    bool changes;
};

// The scenario of one container A, with `tool` on it for the first `until` steps when the
// case uses it and the tool's temperature `setting` at the case's target, run `steps` steps.
json withTool(const ToolCase& c, const char* setting, const char* tool, int until,
              const char* container, int steps) {
    json scenario{{"settings", {{setting, c.target}}},
                  {"containers", json::array({json::parse(container)})},
                  {"actions", json::array()},
                  {"steps", steps}};
    if (c.used)
        scenario["actions"].push_back(
            {{"at", 0}, {"until", until}, {"do", tool}, {"container", "A"}});
    return simulate(scenario.dump());
}

class IgniteTest : public ::testing::TestWithParam<ToolCase> {};

// Magnesium burns in oxygen above 200 °C.
TEST_P(IgniteTest, FlameSetsMagnesiumBurning) {
    const auto& c = GetParam();
    const json out = withTool(c, "sIgnTemp", "ignite", 20,
                              R"({"name": "A", "type": "Beaker1", "add": [["Mg", 1]]})", 25);
    const json& a = out["containers"][0];
    if (c.changes) {
        EXPECT_GT(massOf(a, "MgO"), 0);
        ASSERT_FALSE(out["reactions"].empty());
        EXPECT_EQ(out["reactions"][0]["id"], "Mg_O2");
    } else {
        EXPECT_EQ(massOf(a, "MgO"), 0);
        EXPECT_TRUE(out["reactions"].empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IgniteTest,
                         ::testing::Values(ToolCase{"Unlit", false, 900, false},
                                           ToolCase{"Lit", true, 900, true},
                                           ToolCase{"CoolFlame", true, 150, false}),
                         [](const auto& info) { return std::string(info.param.label); });

class FreezeTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(FreezeTest, SprayTurnsWaterToIce) {
    const auto& c = GetParam();
    const json out = withTool(c, "sFrzTemp", "freeze", 150,
                              R"({"name": "A", "type": "TT", "add": [["H2O", 5]]})", 150);
    const double ice = massOf(out["containers"][0], "H2O", kSolid);
    if (c.changes) {
        EXPECT_GT(ice, 0);
    } else {
        EXPECT_EQ(ice, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FreezeTest,
                         ::testing::Values(ToolCase{"Unused", false, -100, false},
                                           ToolCase{"Sprayed", true, -100, true},
                                           ToolCase{"MildSpray", true, 5, false}),
                         [](const auto& info) { return std::string(info.param.label); });

class LinkTest : public ::testing::TestWithParam<bool> {};

// Magnesium in acid makes hydrogen in A; only through a tube does any of it reach B.
TEST_P(LinkTest, TubeCarriesGasToTheOtherContainer) {
    const bool linked = GetParam();
    const std::string actions = linked ? R"([{"at": 0, "do": "link", "a": "A", "b": "B"}])" : "[]";
    const json out = simulate(R"({"settings": {"sAtmN": 2},
        "containers": [{"name": "A", "type": "Beaker2", "add": [["HCl_", 20], ["Mg", 1]]},
                       {"name": "B", "type": "Beaker2"}],
        "actions": )" + actions +
                              R"(, "steps": 300})");
    const json& b = containerNamed(out["containers"], "B");
    if (linked) {
        EXPECT_GT(massOf(b, "H2"), 0);
    } else {
        EXPECT_EQ(massOf(b, "H2"), 0);
    }
    for (const auto& note : out["reactions"]) EXPECT_EQ(note["container"], "A");
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Linked" : "Apart"; });

TEST(ScenarioTest, UnlinkStopsTheTransfer) {
    const json out = simulate(R"({"settings": {"sAtmN": 2},
        "containers": [{"name": "A", "type": "Beaker2", "add": [["HCl_", 20], ["Mg", 1]]},
                       {"name": "B", "type": "Beaker2"}],
        "actions": [{"at": 0, "do": "link", "a": "A", "b": "B"},
                    {"at": 0, "do": "unlink", "a": "B", "b": "A"}],
        "steps": 300})");
    EXPECT_EQ(massOf(containerNamed(out["containers"], "B"), "H2"), 0);
}

TEST(ScenarioTest, SetActionChangesTheWorldMidway) {
    const json out = simulate(R"({
        "containers": [{"name": "A", "type": "Beaker1", "add": [["HCl_", 50], ["Zn", 2]]}],
        "actions": [{"at": 50, "do": "set", "cSpeed": 0}],
        "steps": 100, "every": 50})");
    const double at50 = massOf(out["snapshots"][0]["containers"][0], "Zn");
    EXPECT_LT(at50, 2);
    EXPECT_EQ(massOf(out["containers"][0], "Zn"), at50);
}

TEST(ScenarioTest, ClearEmptiesAndTheAirReturns) {
    const json out = simulate(R"({
        "containers": [{"name": "A", "type": "Beaker1", "add": [["NaCl", 5], ["H2O", 20]]}],
        "actions": [{"at": 5, "do": "clear", "container": "A"}],
        "steps": 10})");
    const json& a = out["containers"][0];
    EXPECT_EQ(massOf(a, "NaCl"), 0);
    EXPECT_EQ(massOf(a, "H2O"), 0);
    EXPECT_NEAR(a["totalVol"].get<double>(), 250, 1e-9);
}

TEST(ScenarioTest, StirringPutsEverythingInOneLayer) {
    const json out = simulate(R"({
        "containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 20], ["Fe", 5]]}],
        "actions": [{"at": 2, "do": "stir", "container": "A", "on": true}],
        "steps": 5})");
    for (const auto& m : out["containers"][0]["stack"]) EXPECT_EQ(m["depth"], 1) << m["key"];
}

// ---------------------------------------------------------------------------------------------
// Experiments as a chemistry teacher runs them.

namespace {

double totalMass(const json& container) {
    double sum = 0;
    for (const auto& m : container["stack"]) sum += m["mass"].get<double>();
    return sum;
}

// The mass of every container of a snapshot, g.
double massOfAll(const json& snapshot) {
    double sum = 0;
    for (const json& c : snapshot["containers"]) sum += totalMass(c);
    return sum;
}

// The air a lidded vessel of an apparatus type holds before anything is put in, g.
double airOf(const std::string& type) {
    const json out = simulate(R"({"containers": [{"name": "A", "type": ")" + type +
                              R"(", "lid": true}], "steps": 1})");
    return totalMass(out["containers"][0]);
}

double waterTemp(const json& container) {
    const json* water = matterIn(container, "H2O", 2);
    EXPECT_NE(water, nullptr);
    return water ? (*water)["temp"].get<double>() : 0;
}

// 0.5 g each of fifty substances of the table, water among them.
std::string fiftySubstances() {
    cDomain domain;
    cDb db(domain);
    json add = json::array({json::array({"H2O", 0.5})});
    bool take = true;
    for (const auto& [key, row] : db.SDb) {
        if (row.isMixture || key == "H2O" || add.size() == 50) continue;
        if (take) add.push_back(json::array({key, 0.5}));
        take = !take;
    }
    return json{{"containers", {{{"name", "A"}, {"type", "Boiler"}, {"lid", true}, {"add", add}}}},
                {"actions", {{{"do", "heat"}, {"container", "A"}, {"temp", 200}, {"until", 2000}}}},
                {"steps", 2000},
                {"every", 100}}
        .dump();
}

struct ExperimentCase {
    const char* label;
    std::string scenario;
    std::function<void(const json& out)> expect;
};

// A lidded vessel keeps its mass: the first snapshot against the last.
void keepsItsMass(const json& out) {
    const double first = totalMass(out["snapshots"].front()["containers"][0]);
    for (const auto& snapshot : out["snapshots"])
        EXPECT_NEAR(totalMass(snapshot["containers"][0]), first, 0.005 * first)
            << "step " << snapshot["step"];
}

std::string lidded(const std::string& type, const std::string& add, const std::string& action,
                   const std::string& settings = "{}") {
    return R"({"settings": )" + settings + R"(, "containers": [{"name": "A", "type": ")" + type +
           R"(", "lid": true, "add": )" + add + R"(}], "actions": [)" + action +
           R"(], "steps": 5000, "every": 1000})";
}

// Warming (°C) of the water by what dissolves or reacts in it within the first steps.
std::function<void(const json&)> warmsBy(double low, double high) {
    return [low, high](const json& out) {
        double hottest = 25;
        for (const auto& snapshot : out["snapshots"])
            hottest = std::max(hottest, waterTemp(snapshot["containers"][0]));
        EXPECT_GE(hottest - 25, low);
        EXPECT_LE(hottest - 25, high);
    };
}

std::string beakerOf(const std::string& add, long steps = 5) {
    return R"({"containers": [{"name": "A", "type": "Beaker1", "add": )" + add +
           R"(}], "steps": )" + std::to_string(steps) + R"(, "every": 1})";
}

// Containers A, B, ... of the given apparatus types and additions, each over a heater at
// `temp` °C for all the steps.
std::string heated(const std::vector<std::pair<const char*, const char*>>& containers, int temp,
                   long steps) {
    json scenario{{"containers", json::array()},
                  {"actions", json::array()},
                  {"steps", steps},
                  {"every", 0}};
    char name = 'A';
    for (const auto& [type, add] : containers) {
        const std::string n(1, name++);
        scenario["containers"].push_back({{"name", n}, {"type", type}, {"add", json::parse(add)}});
        scenario["actions"].push_back(
            {{"do", "heat"}, {"container", n}, {"temp", temp}, {"until", steps}});
    }
    return scenario.dump();
}

// Checks every container of a run, naming the one that fails.
void eachContainer(const json& out, const std::function<void(const json&)>& expect) {
    for (const json& a : out["containers"]) {
        SCOPED_TRACE(a["name"].get<std::string>());
        expect(a);
    }
}

// Checks every record of every container in every snapshot of a run, naming the step.
// Every container is whole at the end, and none of its gases of a milligram or more is hotter
// than the flame under it.
void expectNoGasHotterThanTheFlame(const json& out, double flame) {
    eachContainer(out, [flame](const json& a) {
        EXPECT_EQ(a["exploded"], false);
        for (const auto& m : a["stack"])
            if (m["state"] == kGas && m["mass"].get<double>() > 0.001) {
                EXPECT_LT(m["temp"].get<double>(), flame) << m["key"];
            }
    });
}

void eachSnapshotRecord(const json& out, const std::function<void(const json&)>& expect) {
    for (const auto& snapshot : out["snapshots"]) {
        SCOPED_TRACE(testing::Message() << "step " << snapshot["step"]);
        eachContainer(snapshot, [&](const json& a) {
            for (const auto& m : a["stack"]) expect(m);
        });
    }
}

// No liquid or solid of 10 mg or more in any snapshot is at or below `coldest` °C.
void expectNothingColderThan(const json& out, double coldest) {
    eachSnapshotRecord(out, [coldest](const json& m) {
        if (m["state"] != kGas && m["mass"].get<double>() > 0.01) {
            EXPECT_GT(m["temp"].get<double>(), coldest) << m["key"];
        }
    });
}

// Whether all of a substance in container A has melted by the end of the run.
std::function<void(const json&)> meltsThrough(const char* key) {
    return [key](const json& out) {
        const json& a = out["containers"][0];
        EXPECT_LT(massOf(a, key, kSolid), 0.01);
        EXPECT_GT(massOf(a, key, 2), 1);
    };
}

const ExperimentCase kExperiments[] = {
    {"HydrochloricAcidHeatedTo200InALiddedFlask",
     lidded("Boiler", R"([["HCl", 0.5], ["H2O", 1]])",
            R"({"do": "heat", "container": "A", "temp": 200, "until": 5000})"),
     keepsItsMass},
    {"MagnesiumBurnedInALiddedBeaker",
     lidded("Beaker1", R"([["Mg", 0.5]])", R"({"do": "ignite", "container": "A", "until": 5000})"),
     keepsItsMass},
    {"ZincInAcidAt5000AtSpeed4",
     lidded("Beaker1", R"([["Zn", 0.01], ["HCl_", 20]])",
            R"({"do": "heat", "container": "A", "temp": 5000, "until": 5000})", R"({"cSpeed": 4})"),
     keepsItsMass},
    {"IceUnderAHeaterMeltsAndThenTheWaterWarms",
     R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 100, -10]]}],
         "actions": [{"do": "heat", "container": "A", "temp": 500, "until": 2000}],
         "steps": 2000, "every": 50})",
     [](const json& out) {
         double ice = 100;
         long meltedAt = 0;
         for (const auto& snapshot : out["snapshots"]) {
             const json& a = snapshot["containers"][0];
             const double now = massOf(a, "H2O", kSolid);
             EXPECT_LE(now, ice + 1e-9) << "step " << snapshot["step"];
             ice = now;
             if (now > 0 && snapshot["step"] > 300) {
                 EXPECT_LT(waterTemp(a), 10) << "beside ice, step " << snapshot["step"];
             }
             if (now == 0 && meltedAt == 0) meltedAt = snapshot["step"];
         }
         EXPECT_GT(meltedAt, 0) << "the ice melts completely";
         EXPECT_LT(meltedAt, 1200);
         EXPECT_GT(waterTemp(out["containers"][0]), 50) << "and then the water warms";
     }},
    {"PotassiumNitrateMeltsOnAHeater",
     R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["KNO3", 10]]}],
         "actions": [{"do": "heat", "container": "A", "temp": 400, "until": 1500}],
         "steps": 1500, "every": 500})",
     [](const json& out) {
         const json& a = out["containers"][0];
         EXPECT_NEAR(massOf(a, "KNO3", 2), 10, 1e-9);
         EXPECT_GT((*matterIn(a, "KNO3", 2))["temp"].get<double>(), 334);
     }},
    // A heater a little above the melting point: the first melt lies on the solid and must
    // not take all the heat while the solid under it stays solid.
    {"SulfurMeltsInATestTubeJustAboveItsMeltingPoint", heated({{"TT", R"([["S", 5]])"}}, 125, 2500),
     meltsThrough("S")},
    {"PotassiumNitrateMeltsInATestTubeJustAboveItsMeltingPoint",
     heated({{"TT", R"([["KNO3", 10]])"}}, 350, 2500), meltsThrough("KNO3")},
    {"WaterOverAPowderWarmsAsWaterAloneDoes",
     // The water soaks the powder down to the glass: warmed from below, and not cooled as
     // if it stood above the bottom.
     heated({{"Beaker1", R"([["H2O", 100]])"}, {"Beaker1", R"([["H2O", 100], ["CuO", 2]])"}}, 80,
            8000),
     [](const json& out) {
         const double alone = waterTemp(out["containers"][0]);
         EXPECT_GT(alone, 65);
         EXPECT_NEAR(waterTemp(out["containers"][1]), alone, 0.5);
     }},
    {"MetalsAndHydroxidesMeltInTestTubesOnABurnerWithoutBurstingThem",
     // A little of each evaporates, and its vapour is held at its boiling point, above what
     // the glass bears; the melts themselves stay at the flame's 816 C.
     heated({{"TT", R"([["Zn", 3]])"}, {"TT", R"([["NaOH", 3]])"}, {"TT", R"([["KOH", 3]])"}}, 816,
            1000),
     [](const json& out) {
         eachContainer(out, [](const json& a) {
             EXPECT_EQ(a["exploded"], false);
             EXPECT_GT(massOf(a, a["stack"].back()["key"].get<std::string>(), 2), 2.9);
         });
     }},
    {"AStrongAcidBoiledDownOverABurnerChillsNeitherItselfNorTheSaltUnderIt",
     // As its last water boils off, sulfur trioxide's solution holds less and less heat of
     // solution. Taken back afterwards from the solution, that heat chilled it to 15 C over
     // the burner (A); now the water that boils off pays it. Shared with manganese chloride
     // settled under the solution, which the heater does not warm while liquid lies over it,
     // it took the salt to -190 C (B).
     R"({"containers": [{"name": "A", "type": "TT", "add": [["SO3", 4.71], ["H2O", 27.6]]},
                        {"name": "B", "type": "TT",
                         "add": [["SO3", 4.71], ["MnCl2", 1.04], ["H2O", 27.6]]}],
         "actions": [{"do": "heat", "container": "A", "temp": 816, "until": 2500},
                     {"do": "heat", "container": "B", "temp": 816, "until": 2500}],
         "steps": 2500, "every": 10})",
     [](const json& out) { expectNothingColderThan(out, 50); }},
    {"DropsOfWaterTakingUpAGasAndBoilingOffPumpNoHeatIntoIt",
     // Once the water has boiled off, a drop condenses now and then, takes up hydrogen
     // fluoride or sulfur trioxide with its heat of solution and boils off again. What came
     // out once shared the heat it took back with all that lay around it, so each round left
     // the gas warmer, until it burst the beaker.
     heated({{"Beaker2", R"([["HF", 2.29], ["H2O", 16.5]])"},
             {"Beaker2", R"([["Ar", 2.14], ["SO3", 0.66], ["H2O", 16.6]])"}},
            816, 3000),
     [](const json& out) { expectNoGasHotterThanTheFlame(out, 816); }},
    {"SulfuricAcidFromTheBottleHeatsAsThePureAcidDoes",
     // The heater warms a solution through its water, and the bottle's acid holds 9.8 g of
     // acid in 0.2 g of water, which cFlow warms as a gram: the solution kept a fifth of what
     // the heater gave, and stood at 69 C where the pure acid had reached 168 C.
     heated({{"TT", R"([["H2SO4_", 10]])"}, {"TT", R"([["H2SO4", 10]])"}}, 200, 250),
     [](const json& out) {
         const json* bottled = matterIn(out["containers"][0], "H2SO4", 2);
         const json* pure = matterIn(out["containers"][1], "H2SO4", 2);
         ASSERT_TRUE(bottled && pure);
         EXPECT_GT((*bottled)["temp"].get<double>(), (*pure)["temp"].get<double>() - 25);
     }},
    {"TheLastDropsOfASolutionOverAHeaterGrowNoHotterThanItsFlame",
     // Through its last milligrams of water the heater warms what is left of the solution no
     // more than it would warm a gram of it.
     heated({{"Beaker2", R"([["CsF", 2.66], ["CsOH", 1.88], ["H2O", 27.4]])"}}, 408, 3000),
     [](const json& out) { expectNoGasHotterThanTheFlame(out, 408); }},
    {"AStirredTubeOverAHeaterLetsItsSteamGo",
     // Stirred contents are one layer, and the tube spilled only its layer 0, so steam piled
     // up in it: a litre of it in a 50 mL tube.
     R"({"containers": [{"name": "A", "type": "TT", "add": [["H2O", 16]]}],
         "actions": [{"do": "heat", "container": "A", "temp": 200, "until": 700},
                     {"do": "stir", "container": "A", "on": true}],
         "steps": 700, "every": 50})",
     [](const json& out) {
         for (const auto& snapshot : out["snapshots"])
             EXPECT_LT(snapshot["containers"][0]["totalVol"].get<double>(), 100)
                 << "step " << snapshot["step"];
     }},
    {"StirringABeakerOverAHeaterKeepsItHeating",
     // Stirred contents are all one layer, their gases first, and the heater warmed the first
     // record of the bottom layer: the air, at a gas's hundredth of the rate.
     R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 100], ["NaCl", 2]]},
                        {"name": "B", "type": "Beaker1", "add": [["H2O", 100], ["NaCl", 2]]}],
         "actions": [{"do": "heat", "container": "A", "temp": 300, "until": 1000},
                     {"do": "heat", "container": "B", "temp": 300, "until": 1000},
                     {"do": "stir", "container": "B", "on": true}],
         "steps": 1000, "every": 0})",
     [](const json& out) {
         const double still = waterTemp(out["containers"][0]);
         ASSERT_GT(still, 70);
         EXPECT_NEAR(waterTemp(out["containers"][1]), still, 2);
     }},
    {"AVapourTraceOverAMeltHeatsNoAirPastTheFlame",
     // The microgram of vapour over molten potash is held at its 1326 C and exchanged heat as
     // if it weighed a gram: it warmed the tube's oxygen to 900 C and burst it. Silver iodide
     // made anew from its silver and iodine did the same in a beaker.
     heated({{"TT", R"([["KClO3", 3.62], ["KOH", 4.47]])"}, {"Beaker1", R"([["AgI", 3]])"}}, 816,
            1500),
     [](const json& out) { expectNoGasHotterThanTheFlame(out, 816); }},
    {"ConcentratedAcidsBoiledDownNeverChillBelowTheRoom",
     // Sulfuric and nitric acid from the bottle hold their acid in a little water; as the last
     // of it boils away the acid comes out of solution, taking back only the little heat that
     // so little water held.
     R"({"containers": [{"name": "A", "type": "TT", "add": [["H2SO4_", 10]]},
                        {"name": "B", "type": "Beaker1", "add": [["HNO3_", 20]]}],
         "actions": [{"do": "heat", "container": "A", "temp": 200, "until": 4000},
                     {"do": "heat", "container": "B", "temp": 300, "until": 4000}],
         "steps": 4000, "every": 10})",
     [](const json& out) { expectNothingColderThan(out, 20); }},
    {"MetalsFizzingInWaterInAWarmRoomLeaveTheBeakerWhole",
     // Above 26 C the hydrogen burns as it comes, never more than a trace of the air; the
     // rows ask for no explosion, and every piece burst the beaker.
     R"({"settings": {"sTemp": 30},
         "containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 50], ["Na", 1]]},
                        {"name": "B", "type": "Beaker1", "add": [["H2O", 50], ["Ca", 0.5]]}],
         "steps": 1500, "every": 0})",
     [](const json& out) {
         for (const json& c : out["containers"]) EXPECT_EQ(c["exploded"], false) << c["name"];
         const json& reactions = out["reactions"];
         EXPECT_TRUE(std::any_of(reactions.begin(), reactions.end(),
                                 [](const json& r) { return r["id"] == "H2_O2"; }));
     }},
    {"HydrogenFluorideTakenUpByTheLastDropOfWaterLeavesTheBeakerWhole",
     heated({{"Beaker2", R"([["ZnSO4", 2.75], ["HF", 4.24], ["H2O", 44.7]])"}}, 500, 3000),
     [](const json& out) { EXPECT_EQ(out["containers"][0]["exploded"], false); }},
    // A liquid lying on a liquid at the bottom is warmed with it, and not cooled by the walls
    // as if it stood apart.
    {"WaterOverMercuryBoils", heated({{"Beaker1", R"([["Hg", 20], ["H2O", 50]])"}}, 300, 3000),
     [](const json& out) {
         const json& a = out["containers"][0];
         EXPECT_LT(massOf(a, "H2O", 2), 40);
         EXPECT_NEAR(waterTemp(a), 100, 0.5);
     }},
    {"SodiumOnItsMoltenPeroxideStaysMolten",
     // In a lidded tube the air's oxygen makes a little peroxide, which sinks under the sodium
     // and melts; the sodium on it stays as hot as the heater leaves it.
     lidded("TT", R"([["Na", 2]])",
            R"({"do": "heat", "container": "A", "temp": 490, "until": 5000})"),
     [](const json& out) {
         const json& a = out["containers"][0];
         EXPECT_GT(massOf(a, "Na", 2), 1.8);
         EXPECT_GT((*matterIn(a, "Na", 2))["temp"].get<double>(), 450);
         EXPECT_GT(massOf(a, "Na2O2", 2), 0.1);
     }},
    {"SulfuricAcidUnderMagnesiumMixesWithTheWaterPouredOnTop",
     // The magnesium lies between the denser acid and the water; the acid flows through it.
     R"({"containers": [{"name": "A", "type": "Beaker1",
                         "add": [["H2SO4", 0.981], ["Mg", 0.243], ["H2O", 20]]}],
         "steps": 2000, "every": 0})",
     [](const json& out) {
         const json& a = out["containers"][0];
         EXPECT_GT(massOf(a, "MgSO4", kSolution), 1.1);
         EXPECT_LT(massOf(a, "Mg", kSolid), 0.01);
     }},
    {"WaterHeatedToTheBoilThenBoilsAwaySteadily",
     R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 100]]}],
         "actions": [{"do": "heat", "container": "A", "temp": 500, "until": 3000}],
         "steps": 3000, "every": 100})",
     [](const json& out) {
         std::vector<double> boiling; // liquid left at each snapshot from the boil on
         for (const auto& snapshot : out["snapshots"]) {
             const json& a = snapshot["containers"][0];
             if (waterTemp(a) < 100 - 1e-9) continue;
             if (boiling.empty()) {
                 EXPECT_GE(massOf(a, "H2O", 2), 95) << "until it boils";
             }
             boiling.push_back(massOf(a, "H2O", 2));
         }
         ASSERT_GE(boiling.size(), 5u);
         const double rate = (boiling.front() - boiling.back()) / double(boiling.size() - 1);
         EXPECT_NEAR(rate, 100 * 40.0 / 2257, 0.05 * rate) << "2257 J a gram";
         for (size_t i = 2; i < boiling.size(); ++i)
             EXPECT_NEAR(boiling[i - 1] - boiling[i], rate, 0.05 * rate) << i;
     }},
    {"TenGramsOfCalciumChlorideWarmTheWater", beakerOf(R"([["H2O", 100], ["CaCl2", 10]])"),
     warmsBy(10, 20)},
    {"ATraceOfCalciumChlorideHardlyWarmsIt", beakerOf(R"([["H2O", 100], ["CaCl2", 0.01]])"),
     warmsBy(0, 0.1)},
    {"HydrochloricAcidNeutralisesSodiumHydroxide",
     // 0.1 mol of each: the acid comes as its 14 % solution.
     beakerOf(R"([["H2O", 50], ["NaOH", 4], ["HCl_", 26.04]])", 400), warmsBy(15, 25)},
    {"CopperSulfateSolutionIsAcidic", beakerOf(R"([["H2O", 100], ["CuSO4", 5]])"),
     [](const json& out) {
         const json& a = out["containers"][0];
         EXPECT_GT(massOf(a, "CuSO4", kSolution), 4.9);
         EXPECT_LT(a["pH"].get<double>(), 7);
     }},
    {"WaterOverASettledPowderComesToTheBoil",
     // Five grams of copper oxide, or a pinch, lie under the water; the heater still brings it
     // near the boil, and the powder in it is no hotter than the water.
     heated({{"Beaker1", R"([["H2O", 100], ["CuO", 5]])"},
             {"Beaker1", R"([["H2O", 100], ["CuO", 0.01]])"}},
            300, 2000),
     [](const json& out) {
         eachContainer(out, [](const json& a) {
             EXPECT_GT(waterTemp(a), 95);
             EXPECT_LT(matterIn(a, "CuO", kSolid)->at("temp").get<double>(), 101);
         });
     }},
    {"WaterOverAHeavierSolidStillBoilsAway",
     // Salt water in a dish dries to its salt once the crystals outweigh the brine, and a
     // little water over a lump of iron in a test tube boils: the solid does not shield it.
     heated({{"Bowl", R"([["H2O", 30], ["NaCl", 3]])"}, {"TT", R"([["H2O", 5], ["Fe", 20]])"}}, 300,
            7000),
     [](const json& out) {
         eachContainer(out, [](const json& a) { EXPECT_EQ(matterIn(a, "H2O", 2), nullptr); });
         EXPECT_NEAR(massOf(out["containers"][0], "NaCl", kSolid), 3, 0.01);
     }},
    {"SaltComingOutOfBoilingWaterSettlesUnderItAndWarmsWithIt",
     heated({{"Bowl", R"([["H2O", 25], ["NaCl", 8]])"}}, 300, 2500),
     [](const json& out) {
         const json& a = out["containers"][0];
         const json* salt = matterIn(a, "NaCl", kSolid);
         const json* water = matterIn(a, "H2O", 2);
         ASSERT_TRUE(salt && water);
         EXPECT_GT((*salt)["mass"].get<double>(), 2) << "the salt is coming out";
         EXPECT_GT((*salt)["depth"].get<int>(), (*water)["depth"].get<int>());
         EXPECT_GT((*salt)["temp"].get<double>(), 60);
     }},
    {"BottledAcidsPouredOutStayAtRoomTemperature",
     // A solution from the bottle was mixed long ago: 98 % sulfuric and 63 % nitric acid
     // poured into beakers neither boil nor fume, and their acid comes dissolved.
     R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["H2SO4_", 50]]},
                        {"name": "B", "type": "Beaker1", "add": [["HNO3_", 50]]}],
         "steps": 300, "every": 0})",
     [](const json& out) {
         eachContainer(out, [](const json& a) {
             EXPECT_NEAR(a["temp"].get<double>(), 25, 0.5);
             EXPECT_EQ(matterIn(a, "H2O", kGas), nullptr);
         });
         EXPECT_NEAR(massOf(out["containers"][0], "H2SO4", kSolution), 49, 1e-9);
         EXPECT_NEAR(massOf(out["containers"][1], "HNO3", kSolution), 31.5, 1e-9);
     }},
    {"BottledSulfuricAcidAndWaterWarmWhicheverGoesFirst",
     // The bottle's acid holds the little heat of solution its 2 % of water took; diluted, it
     // sets free what more the solution then holds, as the pure acid does, poured into the
     // water or the water into it.
     R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 20]]},
                        {"name": "B", "type": "Beaker1", "add": [["H2SO4_", 10]]}],
         "actions": [{"do": "add", "container": "A", "at": 50, "matter": ["H2SO4_", 10]},
                     {"do": "add", "container": "B", "at": 50, "matter": ["H2O", 20]}],
         "steps": 300, "every": 0})",
     [](const json& out) {
         const double first = waterTemp(out["containers"][0]);
         EXPECT_GT(first, 38);
         EXPECT_NEAR(waterTemp(out["containers"][1]), first, 0.1);
     }},
    {"AHeatedSolutionIsAsWarmAsItsWater",
     R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["H2O", 100], ["CuSO4", 5]]}],
         "actions": [{"do": "heat", "container": "A", "temp": 300, "until": 800}],
         "steps": 800, "every": 100})",
     [](const json& out) {
         for (const auto& snapshot : out["snapshots"]) {
             const json& a = snapshot["containers"][0];
             EXPECT_NEAR(matterIn(a, "CuSO4", kSolution)->at("temp").get<double>(), waterTemp(a),
                         0.5)
                 << "step " << snapshot["step"];
         }
     }},
    {"APieceOfSodiumInWaterFizzesWithoutBurstingTheBeaker",
     // Its hydrogen leaves into the open beaker's air; it must not meet the oxygen there warm
     // enough to explode.
     beakerOf(R"([["H2O", 100], ["Na", 0.5]])", 300),
     [](const json& out) {
         const json& a = out["containers"][0];
         EXPECT_EQ(a["exploded"], false);
         EXPECT_GT(massOf(a, "NaOH", kSolution), 0.1);
     }},
    {"LithiumInALittleWaterKeepsItsSaturatedSolutionWarm",
     // The lithium hydroxide made joins its solution, which soon holds all it can, and the
     // rest comes out as a solid: what joins a solution gives its heat of solution and what
     // comes out takes back only its own, so the warm reaction never chills anything.
     R"({"containers": [{"name": "A", "type": "Beaker1", "add": [["Li", 3.55], ["H2O", 14.3]]}],
         "steps": 2000, "every": 100})",
     [](const json& out) {
         for (const auto& snapshot : out["snapshots"])
             for (const auto& m : snapshot["containers"][0]["stack"])
                 EXPECT_GT(m["temp"].get<double>(), 25 - 0.5)
                     << m["key"] << " at step " << snapshot["step"];
         EXPECT_GT(massOf(out["containers"][0], "LiOH", kSolid), 2) << "it came out";
     }},
    {"SteamAndVapoursPassingThroughATubeKeepTheirMass",
     // What boils off in a lidded beaker passes to the gas bottle it is joined to; the part
     // that leaves weighs what the beaker loses, though boiling added to it that step.
     R"({"containers": [{"name": "A", "type": "Beaker1", "lid": true,
                         "add": [["AlCl3", 2.89], ["KNO3", 1.83], ["H2O", 2.3]]},
                        {"name": "B", "type": "GasBottle", "lid": true}],
         "actions": [{"do": "link", "a": "A", "b": "B"},
                     {"do": "heat", "container": "A", "temp": 600, "until": 3000}],
         "steps": 3000, "every": 300})",
     [](const json& out) {
         const double put = 2.89 + 1.83 + 2.3 + airOf("Beaker1") + airOf("GasBottle");
         for (const auto& snapshot : out["snapshots"])
             EXPECT_LT(massOfAll(snapshot), put * 1.005) << "step " << snapshot["step"];
     }},
    {"AJoinedBottleWhoseGasIsAllTakenUpKeepsItsSolution",
     // The water takes up the nitrogen dioxide until the bottle holds no gas and its solution
     // is its top layer; gas coming back through the tube takes none of it along.
     R"({"containers": [{"name": "A", "type": "GasBottle", "lid": true,
                         "add": [["ZnNO32", 1.85], ["H2O", 19.7]]},
                        {"name": "B", "type": "GasBottle", "lid": true, "add": [["NO2", 2.72]]}],
         "actions": [{"do": "link", "a": "A", "b": "B"}],
         "steps": 3000, "every": 10})",
     [](const json& out) {
         const double put = 1.85 + 19.7 + 2.72 + 2 * airOf("GasBottle");
         // Gas on its way through the tube is in neither bottle for a step.
         double settled = 0;
         const auto& snapshots = out["snapshots"];
         for (size_t i = snapshots.size() - 50; i < snapshots.size(); ++i)
             settled = std::max(settled, massOfAll(snapshots[i]));
         EXPECT_NEAR(settled, put, 0.005 * put);
         EXPECT_NEAR(massOf(out["containers"][0], "ZnNO32", kSolution), 1.85, 1e-9);
     }},
    {"StrongSolutionsFrozenByTheSprayAreNoColderThanIt",
     // As the water freezes what was dissolved in it comes out, taking back its heat of
     // solution from all the water, ice included, not from the last drop of liquid alone.
     R"({"containers": [{"name": "A", "type": "Bowl", "add": [["P2O5", 0.36], ["H2O", 26.1]]},
                        {"name": "B", "type": "Boiler", "add": [["CsOH", 2.24], ["H2O", 4.5]]}],
         "actions": [{"do": "freeze", "container": "A", "at": 100, "until": 1500},
                     {"do": "freeze", "container": "B", "at": 100, "until": 1500}],
         "steps": 1500, "every": 100})",
     [](const json& out) {
         eachSnapshotRecord(
             out, [](const json& m) { EXPECT_GT(m["temp"].get<double>(), -100.5) << m["key"]; });
     }},
    {"PermanganateHeatedInATestTubeGivesUpItsOxygen",
     // It decomposes above its melting point; the little that melts and rises into the
     // cooled layer above freezes back by all the heat it loses, so the melting goes on.
     heated({{"TT", R"([["KMnO4", 2]])"}}, 500, 1500),
     [](const json& out) {
         const json& a = out["containers"][0];
         EXPECT_LT(massOf(a, "KMnO4", kSolid) + massOf(a, "KMnO4", 2), 0.05);
         EXPECT_GT(massOf(a, "MnO2", kSolid), 1);
     }},
    {"FiftySubstancesInALiddedFlask", fiftySubstances(),
     [](const json& out) {
         // A record turning into a new one is queued for a step, so the stack may hold a
         // little less for a moment; it never holds more than was put in: the fifty half
         // grams and the lidded flask's own air.
         const double first = 25 + airOf("Boiler");
         for (const auto& snapshot : out["snapshots"]) {
             const json& a = snapshot["containers"][0];
             EXPECT_LT(a["stack"].size(), 300u) << snapshot["step"];
             EXPECT_LT(totalMass(a), first * 1.005) << snapshot["step"];
             // The dissolving heats of the first step boil the half gram of water to about
             // 410 °C; the heater at 200 °C and the reactions never make its vapour hotter.
             if (const json* steam = matterIn(a, "H2O", kGas)) {
                 EXPECT_LT((*steam)["temp"].get<double>(), 450) << snapshot["step"];
             }
         }
     }},
};

class ExperimentTest : public ::testing::TestWithParam<ExperimentCase> {};

} // namespace

TEST_P(ExperimentTest, HoldsAsInTheLab) {
    GetParam().expect(simulate(GetParam().scenario));
}

INSTANTIATE_TEST_SUITE_P(Experiments, ExperimentTest, ::testing::ValuesIn(kExperiments),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SimToolTest, HelpPrintsTheUsage) {
    const ProgramRun run = runProgram({CORVANE_SIM_TOOL, "--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("usage: corvane-sim SCENARIO.json"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cSpeed (0, 0.5, 1, 2 or 4)"), std::string::npos) << run.out;
}
