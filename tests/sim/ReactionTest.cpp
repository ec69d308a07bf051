// Reaction rows, the lookup that finds a reaction for matters, and what a reaction, dissolving
// and dilution do to the contents in a step.
#include "db/cDb.h"
#include "sim/ContainerView.h"
#include "sim/cReaction.h"
#include "tests/fixtures/ModelFixture.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Mass in grams of the given millimoles of a substance.
double grams(const cDb& db, const std::string& key, double mmol) {
    return mmol * db.SDb.at(key).mm / 1000;
}

bool fits(int state, double wanted) {
    return std::abs(state - wanted) < 1;
}

constexpr int kSolid = 1, kLiquid = 2, kGas = 3, kSolution = 4;

} // namespace

// ---------------------------------------------------------------------------------------------
// The table itself.

class ReactionTableTest : public ModelFixture {};

TEST_F(ReactionTableTest, HoldsTheListedOneReactantRowsAndVariants) {
    EXPECT_EQ(db.RDb.size(), 202u);
    for (const char* key : {"AgI", "AgNO3", "CaCO3", "CaNO32", "CuNO32", "CuOH2", "CuSO4", "HgO",
                            "HNO3", "K2MnO4", "KMnO4", "MgNO32", "MgOH2"}) {
        ASSERT_TRUE(db.RDb.contains(key)) << key;
        EXPECT_EQ(db.RDb.at(key).cA, Names{key});
    }
    const Names firstVariants{"Ag_HNO3",    "C_HNO3",  "Cu_HNO3", "Fe2O3_HNO3",
                              "Fe3O4_HNO3", "Fe_HNO3", "Fe_O2",   "FeCl2_HNO3",
                              "FeO_HNO3",   "HNO3_Mg", "HNO3_Zn"};
    for (const auto& key : firstVariants) {
        ASSERT_TRUE(db.RDb.contains(key)) << key;
        ASSERT_TRUE(db.RDb.contains(key + "_2")) << key;
        EXPECT_EQ(db.RDb.at(key).multi, 2) << key;
        EXPECT_FALSE(db.RDb.at(key + "_2").row.contains("multi")) << key;
    }
    int withMulti = 0;
    for (const auto& [key, row] : db.RDb) withMulti += row.multi == 2;
    EXPECT_EQ(withMulti, 11);
}

// The rows the reactions are written against, field by field.
TEST_F(ReactionTableTest, RowsGivenInFullHaveTheirValues) {
    const auto expected = nlohmann::json::parse(R"({
      "HCl_NaOH": {"cA": ["HCl","NaOH"], "HCl": 1, "NaOH": 1, "cS": [4,4], "cP": ["H2O","NaCl"],
                   "H2O": 1, "NaCl": 1, "Temp": [0,200], "cHR": 0, "cSpeed": 0.5, "Type": "dr"},
      "CO2_CaOH2": {"cA": ["CO2","CaOH2"], "CO2": 1, "CaOH2": 1, "cS": [4,4],
                    "cP": ["H2O","CaCO3"], "H2O": 1, "CaCO3": 1, "Temp": [0,100], "cHR": 0.0001,
                    "cSpeed": 0.01, "Type": "dr"},
      "CuSO4_NaOH": {"cA": ["CuSO4","NaOH"], "CuSO4": 1, "NaOH": 2, "cS": [4,4],
                     "cP": ["Na2SO4","CuOH2"], "Na2SO4": 1, "CuOH2": 1, "Temp": [0,1000],
                     "cHR": 0.015, "cSpeed": 0.04, "Type": "dr"},
      "HCl_Zn": {"cA": ["HCl","Zn"], "HCl": 2, "Zn": 1, "cS": [4,1], "cP": ["ZnCl2","H2"],
                 "ZnCl2": 1, "H2": 1, "Temp": [0,900], "cHR": 0, "cSpeed": 0.01, "Type": "sr"},
      "KClO3_MnO2": {"cA": ["KClO3","MnO2"], "KClO3": 2, "MnO2": 1, "cS": [1,1],
                     "cP": ["KCl","O2","MnO2"], "KCl": 2, "O2": 3, "Temp": [30,2900],
                     "cHR": 0.03, "cSpeed": 0.1, "Type": "re"},
      "C12H22O11_H2SO4": {"cA": ["C12H22O11","H2SO4"], "C12H22O11": 1, "H2SO4": 0, "cS": [4,4],
                          "cP": ["C","H2O"], "C": 12, "H2O": 11, "Temp": [0,100], "cHR": 0.01,
                          "cSpeed": 0.3, "Type": "d"},
      "HgO": {"cA": ["HgO"], "HgO": 2, "cS": [1,0], "cP": ["Hg","O2"], "Hg": 2, "O2": 1,
              "Temp": [90,1000], "cHR": 0.2, "cSpeed": 0.17, "Type": "d"},
      "CaCO3": {"cA": ["CaCO3"], "CaCO3": 2, "cS": [1,0], "cP": ["CaO","CO2"], "CaO": 2,
                "CO2": 2, "Temp": [700,2500], "cHR": -0.3, "cSpeed": 0.1, "Type": "d"},
      "C_O2": {"cA": ["C","O2"], "C": 2, "O2": 1, "cS": [1,3], "cP": ["CO"], "CO": 2,
               "Temp": [90,4000], "cHR": 0.013, "cSpeed": 0.005, "Type": "s",
               "cIgn": true, "cIgnCol": 16711680, "cIgnAlp": 0.3},
      "Mg_O2": {"cA": ["Mg","O2"], "Mg": 2, "O2": 1, "cS": [1,3], "cP": ["MgO"], "MgO": 2,
                "Temp": [200,900], "cHR": 4.5, "cSpeed": 1, "Type": "s",
                "cIgn": true, "cIgnCol": 16777215, "cIgnAlp": 2},
      "Cs_F2": {"cA": ["Cs","F2"], "Cs": 2, "F2": 1, "cS": [1.5,3], "cP": ["CsF"], "CsF": 2,
                "Temp": [10,800], "cHR": 1, "cSpeed": 0.1, "Type": "s",
                "cIgn": true, "cIgnCol": 16777215, "cIgnAlp": 1, "cEff": 2},
      "Al_Br2": {"cA": ["Al","Br2"], "Al": 2, "Br2": 3, "cS": [1.5,2], "cP": ["AlBr3"],
                 "AlBr3": 2, "Temp": [10,900], "cHR": 1, "cSpeed": 1, "Type": "sr",
                 "cIgn": true, "cIgnCol": 16776774, "cIgnAlp": 0.2, "cEff": 1},
      "H2_O2": {"cA": ["H2","O2"], "H2": 2, "O2": 1, "cS": [3,3], "cP": ["H2O"], "H2O": 2,
                "Temp": [26,300], "cHR": 1, "cSpeed": 1, "Type": "s", "cExp": true},
      "Cs_H2O": {"cA": ["Cs","H2O"], "Cs": 2, "H2O": 2, "cS": [1.5,1.5], "cP": ["CsOH","H2"],
                 "CsOH": 2, "H2": 1, "Temp": [-116,100], "cHR": 4, "cSpeed": 1, "Type": "sr",
                 "cExp": true, "cGExp": true, "cDet": true},
      "H2O_K": {"cA": ["H2O","K"], "H2O": 2, "K": 2, "cS": [2,1.5], "cP": ["KOH","H2"],
                "KOH": 2, "H2": 1, "Temp": [0,100], "cHR": 4.5, "cSpeed": 0.3, "Type": "sr",
                "cLDet": true},
      "Fe_O2": {"cA": ["Fe","O2"], "Fe": 4, "O2": 3, "cS": [1,4], "cP": ["Fe2O3"], "Fe2O3": 2,
                "Temp": [10,900], "cHR": 0, "cSpeed": 0.001, "Type": "s", "multi": 2},
      "Fe_O2_2": {"cA": ["Fe","O2"], "Fe": 3, "O2": 2, "cS": [1,3], "cP": ["Fe3O4"],
                  "Fe3O4": 1, "Temp": [399,900], "cHR": 2, "cSpeed": 0.2, "Type": "s",
                  "cIgn": true, "cIgnCol": 16777062, "cIgnAlp": 0.9},
      "Cu_HNO3": {"cA": ["Cu","HNO3"], "Cu": 1, "HNO3": 4, "cS": [1,2.5],
                  "cP": ["CuNO32","NO2","H2O"], "CuNO32": 1, "NO2": 2, "H2O": 2,
                  "Temp": [4,4000], "cHR": 0.003, "cSpeed": 0.05, "Type": "dr", "multi": 2},
      "Cu_HNO3_2": {"cA": ["Cu","HNO3"], "Cu": 3, "HNO3": 8, "cS": [1,4],
                    "cP": ["CuNO32","NO","H2O"], "CuNO32": 3, "NO": 2, "H2O": 4,
                    "Temp": [20,4000], "cHR": 0.001, "cSpeed": 0.04, "Type": "dr"}
    })");
    for (const auto& [key, want] : expected.items()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(db.RDb.contains(key));
        const ReactionRow& row = db.RDb.at(key);
        EXPECT_EQ(row.cA, want["cA"].get<Names>());
        EXPECT_EQ(row.cP, want["cP"].get<Names>());
        for (const auto& name : want["cA"]) {
            const auto n = name.get<std::string>();
            EXPECT_DOUBLE_EQ(row.coefficient(n), want[n].get<double>()) << n;
        }
        ASSERT_EQ(row.cNP.size(), row.cP.size());
        for (size_t p = 0; p < row.cP.size(); ++p)
            EXPECT_DOUBLE_EQ(row.cNP[p], want[row.cP[p]].get<double>()) << row.cP[p];
        EXPECT_DOUBLE_EQ(row.cS[0], want["cS"][0].get<double>());
        if (row.cA.size() == 2) {
            EXPECT_DOUBLE_EQ(row.cS[1], want["cS"][1].get<double>());
        }
        EXPECT_DOUBLE_EQ(row.tempLow, want["Temp"][0].get<double>());
        EXPECT_DOUBLE_EQ(row.tempHigh, want["Temp"][1].get<double>());
        EXPECT_DOUBLE_EQ(row.cHR, want["cHR"].get<double>());
        EXPECT_DOUBLE_EQ(row.cSpeed, want["cSpeed"].get<double>());
        EXPECT_EQ(row.Type, want["Type"].get<std::string>());
        EXPECT_EQ(row.cIgn, want.contains("cIgn"));
        EXPECT_EQ(row.cExp, want.contains("cExp"));
        EXPECT_EQ(row.cGExp, want.contains("cGExp"));
        EXPECT_EQ(row.cDet, want.contains("cDet"));
        EXPECT_EQ(row.cLDet, want.contains("cLDet"));
        EXPECT_EQ(row.multi, want.value("multi", 0));
        if (want.contains("cIgn")) {
            EXPECT_EQ(row.cIgnCol, want["cIgnCol"].get<int>());
            EXPECT_DOUBLE_EQ(row.cIgnAlp, want["cIgnAlp"].get<double>());
        }
        EXPECT_EQ(row.cEff.has_value(), want.contains("cEff"));
        if (want.contains("cEff") && row.cEff) {
            EXPECT_DOUBLE_EQ(*row.cEff, want["cEff"].get<double>());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The lookup.

class LookupTest : public ModelFixture {
  protected:
    // A matter as the lookup sees it: its name, a given state and a given temperature.
    std::shared_ptr<cMatter> as(const std::string& key, int state, double temp) {
        auto m = matter(key, 1, temp);
        m->cState = state;
        m->cTemp = temp;
        return m;
    }
};

// Every row is found for matters in fitting states inside its window, with the matters in
// either order, and none is found on the lower edge of the window.
TEST_F(LookupTest, FindsEveryRowOfTheTable) {
    for (const auto& [key, row] : db.RDb) {
        SCOPED_TRACE(key);
        const bool secondVariant = row.cA.size() == 2 && key.ends_with("_2");
        const ReactionRow* firstVariant =
            secondVariant ? &db.RDb.at(key.substr(0, key.size() - 2)) : nullptr;
        Names names = row.cA;
        std::sort(names.begin(), names.end());

        // Whole-number states fitting this row (and, for a second variant, not the first).
        std::optional<std::pair<int, int>> states;
        for (int s0 = 1; s0 <= 4 && !states; ++s0)
            for (int s1 = 1; s1 <= 4 && !states; ++s1) {
                if (names.size() == 1 && s1 > 1) break;
                if (!fits(s0, row.cS[0]) || (names.size() == 2 && !fits(s1, row.cS[1]))) continue;
                if (firstVariant && fits(s0, firstVariant->cS[0]) && fits(s1, firstVariant->cS[1]))
                    continue;
                states = {s0, s1};
            }
        ASSERT_TRUE(states) << "no states select this row";

        const double mid = (row.tempLow + row.tempHigh) / 2;
        auto a = as(names[0], states->first, mid);
        std::shared_ptr<cMatter> b;
        if (names.size() == 2) b = as(names[1], states->second, mid);
        const std::string id = b ? names[0] + "_" + names[1] : names[0] + "_" + names[0];

        auto found = cTry(db, *a, b.get());
        ASSERT_TRUE(found);
        EXPECT_EQ(found->cSP, row.cP);
        EXPECT_EQ(found->cTp, row.Type);
        EXPECT_EQ(found->cId, id);
        if (b) {
            auto reversed = cTry(db, *b, a.get());
            ASSERT_TRUE(reversed);
            EXPECT_EQ(reversed->cSP, row.cP);
            EXPECT_EQ(reversed->cId, id);
        }

        a->cTemp = row.tempLow;
        if (b) b->cTemp = row.tempLow;
        EXPECT_FALSE(cTry(db, *a, b.get())) << "the window is exclusive";
    }
}

struct LookupCase {
    const char* label;
    const char* a;
    int stateA;
    double tempA;
    const char* b; // none for a one-substance question
    int stateB;
    double tempB;
    const char* id; // none when nothing reacts
    Names products;
};

class LookupCaseTest : public LookupTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupCaseTest, FindsTheRowOrNothing) {
    const auto& c = GetParam();
    auto a = as(c.a, c.stateA, c.tempA);
    std::shared_ptr<cMatter> b;
    if (c.b) b = as(c.b, c.stateB, c.tempB);
    auto found = cTry(db, *a, b.get());
    if (!c.id) {
        EXPECT_FALSE(found) << found->cId;
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cId, c.id);
    EXPECT_EQ(found->cSP, c.products);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookupCaseTest,
    ::testing::Values(
        LookupCase{"ZincInAcid", "Zn", kSolid, 25, "HCl", kSolution, 25, "HCl_Zn", {"ZnCl2", "H2"}},
        LookupCase{"AcidOnZinc", "HCl", kSolution, 25, "Zn", kSolid, 25, "HCl_Zn", {"ZnCl2", "H2"}},
        LookupCase{"GaseousAcidOnZinc", "Zn", kSolid, 25, "HCl", kGas, 25, nullptr, {}},
        LookupCase{"HgOOnLowerEdge", "HgO", kSolid, 90, nullptr, 0, 0, nullptr, {}},
        LookupCase{"HgOJustAbove", "HgO", kSolid, 90.5, nullptr, 0, 0, "HgO_HgO", {"Hg", "O2"}},
        LookupCase{"HgOOnUpperEdge", "HgO", kSolid, 1000, nullptr, 0, 0, nullptr, {}},
        LookupCase{"ZincAloneHasNoRow", "Zn", kSolid, 500, nullptr, 0, 0, nullptr, {}},
        LookupCase{"CopperLiquidAcid",
                   "Cu",
                   kSolid,
                   25,
                   "HNO3",
                   kLiquid,
                   25,
                   "Cu_HNO3",
                   {"CuNO32", "NO2", "H2O"}},
        LookupCase{"CopperAcidVapour",
                   "Cu",
                   kSolid,
                   25,
                   "HNO3",
                   kGas,
                   25,
                   "Cu_HNO3",
                   {"CuNO32", "NO2", "H2O"}},
        LookupCase{"CopperDissolvedAcid",
                   "HNO3",
                   kSolution,
                   25,
                   "Cu",
                   kSolid,
                   25,
                   "Cu_HNO3",
                   {"CuNO32", "NO", "H2O"}},
        LookupCase{
            "CopperDissolvedAcidTooCold", "Cu", kSolid, 10, "HNO3", kSolution, 10, nullptr, {}},
        LookupCase{"HydrogenOxygenAtRoom", "H2", kGas, 25, "O2", kGas, 25, nullptr, {}},
        LookupCase{"HydrogenOxygenWarm", "O2", kGas, 30, "H2", kGas, 30, "H2_O2", {"H2O"}},
        LookupCase{"OnlyOneOfTwoGasesWarm", "H2", kGas, 30, "O2", kGas, 25, nullptr, {}},
        LookupCase{"ColdOxygenOnHotCarbon", "O2", kGas, 25, "C", kSolid, 500, "C_O2", {"CO"}},
        LookupCase{"HotOxygenOnColdCarbon", "O2", kGas, 500, "C", kSolid, 50, nullptr, {}},
        LookupCase{"IronInOxygenAt300", "Fe", kSolid, 300, "O2", kGas, 300, nullptr, {}},
        LookupCase{"IronBurnsInOxygen", "Fe", kSolid, 500, "O2", kGas, 25, "Fe_O2", {"Fe3O4"}},
        LookupCase{"IronRustsInWater", "Fe", kSolid, 25, "O2", kSolution, 25, "Fe_O2", {"Fe2O3"}},
        LookupCase{"WaterWithSteam", "H2O", kLiquid, 99, "H2O", kGas, 101, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LookupTest, InstanceCarriesTheMattersInTheOrderAsked) {
    auto zinc = as("Zn", kSolid, 25);
    auto acid = as("HCl", kSolution, 25);
    auto r = cTry(db, *zinc, acid.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cS[0], zinc.get());
    EXPECT_EQ(r->cS[1], acid.get());
    EXPECT_EQ(r->cN[0], 1);
    EXPECT_EQ(r->cN[1], 2);
    EXPECT_EQ(r->cTp, "sr");
    EXPECT_DOUBLE_EQ(r->cSpeed, 0.01);
    EXPECT_EQ(r->cNP, (std::vector<double>{1, 1}));

    auto back = cTry(db, *acid, zinc.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cS[0], acid.get());
    EXPECT_EQ(back->cN[0], 2);
    EXPECT_EQ(back->cN[1], 1);

    auto single = cTry(db, *as("HgO", kSolid, 95), nullptr);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->cS[1], nullptr);
    EXPECT_EQ(single->cN[0], 2);
}

TEST_F(LookupTest, InstanceTakesTheRowsEffects) {
    auto cs = as("Cs", kSolid, 25);
    auto water = as("H2O", kLiquid, 25);
    auto blast = cTry(db, *cs, water.get());
    ASSERT_TRUE(blast);
    EXPECT_TRUE(blast->cExp);
    EXPECT_TRUE(blast->cGExp);
    EXPECT_TRUE(blast->cDet);
    EXPECT_FALSE(blast->cLDet);
    EXPECT_FALSE(blast->cIgn);

    auto k = as("K", kSolid, 25);
    auto light = cTry(db, *k, water.get());
    ASSERT_TRUE(light);
    EXPECT_TRUE(light->cLDet);
    EXPECT_FALSE(light->cExp);
    EXPECT_FALSE(light->cDet);

    auto al = as("Al", kSolid, 25);
    auto br = as("Br2", kLiquid, 25);
    auto flame = cTry(db, *br, al.get());
    ASSERT_TRUE(flame);
    EXPECT_TRUE(flame->cIgn);
    EXPECT_EQ(flame->cIgnCol, 0xFFFE46);
    EXPECT_DOUBLE_EQ(flame->cIgnAlp, 0.2);
    ASSERT_TRUE(flame->cEff);
    EXPECT_DOUBLE_EQ(*flame->cEff, 1);
    EXPECT_FALSE(flame->cExp);
}

TEST_F(LookupTest, VariantFlagAsksForTheSecondRowOnly) {
    auto cu = as("Cu", kSolid, 25);
    auto liquid = as("HNO3", kLiquid, 25);
    auto solution = as("HNO3", kSolution, 25);
    auto second = cTry(db, *cu, solution.get(), 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cSP, (Names{"CuNO32", "NO", "H2O"}));
    // The second row does not fit a liquid acid and has no further variant to fall back on.
    EXPECT_FALSE(cTry(db, *cu, liquid.get(), 1));
    EXPECT_FALSE(cTry(db, *as("HgO", kSolid, 95), nullptr, 1));
}

// ---------------------------------------------------------------------------------------------
// Applying reactions in the contents.

class ReactionStepTest : public ModelFixture {
  protected:

    void listen() {
        domain.cNoteListener = [this](const std::string& id, const std::string& view) {
            notes.emplace_back(id, view);
        };
    }

    std::vector<std::pair<std::string, std::string>> notes;

    // J held as warmth above 0 C by the stack and the queue.
    static double warmthOf(const cGroup& g) {
        double joules = 0;
        for (const auto& m : g.cStack) joules += m->cMass * m->cH_C / 1000 * m->cTemp;
        for (const auto& [position, m] : g.cAddSubList)
            joules += m->cMass * m->cH_C / 1000 * m->cTemp;
        return joules;
    }

    // Contents where a salt dissolved in the water up to its limit; then half the water is
    // gone, as boiling would take it.
    std::shared_ptr<cGroup> halvedAfterDissolving(const std::shared_ptr<cMatter>& water,
                                                  const char* salt, double mass, double dissolved) {
        auto g = settled({water, matter(salt, mass)});
        g->cExist();
        EXPECT_NEAR(massOf(*g, salt, kSolution), dissolved, 1e-9);
        water->cMass /= 2;
        return g;
    }

  private:
};

TEST_F(ReactionStepTest, HydrogenAndOxygenMakeTwoMillimolesOfWaterAStep) {
    auto h2 = matter("H2", 1, 30);
    auto o2 = matter("O2", 1, 30);
    auto g = settled({h2, o2});
    ASSERT_EQ(g->cStack.front(), h2) << "hydrogen is the lighter gas";
    EXPECT_FALSE(g->cIsExp);

    g->cExist();
    EXPECT_NEAR(1 - h2->cMass, 0.00404, 1e-9);
    EXPECT_NEAR(1 - o2->cMass, 0.032, 1e-9);
    EXPECT_NEAR(massOf(*g, "H2O"), 0.03604, 1e-9);
    EXPECT_TRUE(g->cIsExp);
    // The step's heat, 1 J for each of the three taking part per millimole, warms them all
    // alike by their heat capacities.
    cMatter* water = findIn(*g, "H2O");
    ASSERT_TRUE(water);
    double capacity = 0;
    for (const cMatter* m : {h2.get(), o2.get(), water}) capacity += m->cMass * m->cH_C / 1000;
    for (const cMatter* m : {h2.get(), o2.get(), water})
        EXPECT_NEAR(m->cTemp, 30 + 3 / capacity, 1e-9) << m->cName;
}

struct MixtureCase {
    const char* label;
    double hydrogen, oxygen, nitrogen; // grams
    bool bursts;
};

class ExplosiveMixtureTest : public ReactionStepTest,
                             public ::testing::WithParamInterface<MixtureCase> {};

// Hydrogen and oxygen react from 26 C whatever their share; the vessel bursts only where each
// makes at least 4 % of the gas by moles.
TEST_P(ExplosiveMixtureTest, HydrogenAndOxygenBurstTheVesselOnlyWithinTheExplosiveLimits) {
    const auto& c = GetParam();
    auto g = settled(
        {matter("H2", c.hydrogen, 30), matter("O2", c.oxygen, 30), matter("N2", c.nitrogen, 30)});
    g->cExist();
    EXPECT_GT(massOf(*g, "H2O"), 0) << "the reaction ran";
    EXPECT_EQ(g->cIsExp, c.bursts);
}

INSTANTIATE_TEST_SUITE_P(
    Mixtures, ExplosiveMixtureTest,
    ::testing::Values(MixtureCase{"ATraceInOxygen", 0.0005, 0.357, 0, false}, // 2.2 %
                      MixtureCase{"ATraceInAir", 0.0008, 0.075, 0.22, false}, // 3.7 %
                      MixtureCase{"EightPercentInOxygen", 0.002, 0.357, 0, true},
                      MixtureCase{"HydrogenWithAWhiffOfOxygen", 1, 0.5, 0, false},
                      MixtureCase{"HydrogenWithAFewPercentOfOxygen", 1, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.label); });

// Zinc resting in water meets nothing it reacts with; acid poured in reacts with it at once.
TEST_F(ReactionStepTest, ARestingRecordReactsWithAPartnerPouredIn) {
    auto zinc = matter("Zn", 2);
    auto g = settled({matter("H2O", 50), zinc});
    for (int i = 0; i < 50; ++i) g->cExist();
    EXPECT_EQ(zinc->cMass, 2);

    g->cAddSub(solution("HCl", 2), 1);
    g->cExist(); // the acid joins the water
    g->cExist();
    EXPECT_LT(zinc->cMass, 2);
    EXPECT_GT(massOf(*g, "H2", kGas), 0);
    EXPECT_GT(massOf(*g, "ZnCl2"), 0);
}

TEST_F(ReactionStepTest, NothingReactsBetweenGasesBelowTheWindow) {
    auto g = settled({matter("H2", 1, 25), matter("O2", 1, 25)});
    g->cExist();
    g->cExist();
    EXPECT_DOUBLE_EQ(massOf(*g, "H2O"), 0);
    EXPECT_FALSE(g->cIsExp);
}

struct FlameCase {
    const char* solid;
    double solidTemp;
    const char* partner; // at 25 °C
    int color;
    double alpha, effect;
};

class FlameTest : public ReactionStepTest, public ::testing::WithParamInterface<FlameCase> {};

TEST_P(FlameTest, BurningSolidShowsTheRowsFlame) {
    const auto& c = GetParam();
    auto solid = matter(c.solid, 5, c.solidTemp);
    auto partner = matter(c.partner, 5);
    auto g = settled({partner, solid});
    g->cExist();
    ASSERT_LT(solid->cMass, 5) << "the reaction ran";
    EXPECT_TRUE(solid->cIsIgn);
    EXPECT_EQ(solid->cIgnCol, c.color);
    EXPECT_DOUBLE_EQ(solid->cIgnAlp, c.alpha);
    EXPECT_DOUBLE_EQ(solid->cEff, c.effect);
    EXPECT_FALSE(partner->cIsIgn) << "only a solid burns";
}

INSTANTIATE_TEST_SUITE_P(Cases, FlameTest,
                         ::testing::Values(FlameCase{"Mg", 500, "O2", 0xFFFFFF, 2, 0},
                                           FlameCase{"Al", 25, "Br2", 0xFFFE46, 0.2, 1}),
                         [](const auto& info) { return std::string(info.param.solid); });

TEST_F(ReactionStepTest, MagnesiumBurnsTwoMillimolesAStep) {
    auto mg = matter("Mg", 5, 500);
    auto g = settled({matter("O2", 1, 25), mg});
    g->cExist();
    EXPECT_NEAR(5 - mg->cMass, grams(db, "Mg", 2), 1e-9);
    EXPECT_NEAR(massOf(*g, "MgO"), grams(db, "MgO", 2), 1e-9);
}

// Silver iodide decomposes, all of it, and silver with iodine makes it anew in the same step:
// the new iodide takes the temperature of what made it, not that of the emptied record.
TEST_F(ReactionStepTest, AProductMadeBesideARecordUsedUpThisStepIsAsWarmAsItsReactants) {
    auto iodide = matter("AgI", 0.001, 1400);
    auto g = laid({{iodide, 0}, {matter("I2", 1, 500), 1}, {matter("Ag", 1, 500), 2}});
    g->cExist();
    g->cExist();
    EXPECT_GT(massOf(*g, "AgI"), 0) << "made anew";
    for (const auto& m : g->cStack) {
        if (m->cLife && m->cName == "AgI") {
            EXPECT_LE(m->cTemp, 558) << "made at 500 C, it freezes at its melting point";
        }
    }
}

// What a reaction makes joins a record of the phase it takes there: water made in a warm
// solution joined the steam over it, as steam, and the heat that boiling it would have taken
// came from nothing.
TEST_F(ReactionStepTest, WaterMadeInAWarmSolutionJoinsTheLiquidNotTheSteam) {
    auto steam = matter("H2O", 0.2, 100.5);
    auto water = matter("H2O", 40, 40);
    auto acid = matter("HCl", 2, 40);
    acid->cFlowSolu(true);
    auto g = laid({{steam, 0}, {water, 1}, {acid, 1}, {matter("NaOH", 1, 40), 2}});
    const double steamBefore = steam->cMass;
    for (int i = 0; i < 5; ++i) g->cExist();
    EXPECT_GT(massOf(*g, "NaCl"), 0) << "the acid was neutralised";
    // A trace evaporates; the 0.2 g of water the reaction made stays liquid.
    EXPECT_LT(massOf(*g, "H2O", 3), steamBefore + 0.01) << "no steam was made at 40 C";
}

// A reactant that dissolved whole earlier in the same walk makes nothing, and its equation is
// not noted: water and sulfur trioxide showed an equation that never ran.
TEST_F(ReactionStepTest, AReactantDissolvedWholeInTheWalkMakesNothingAndIsNotNoted) {
    const struct {
        const char* solute;
        double celsius;
        const char* made; // by the reaction it would have run
    } cases[] = {{"SO3", 25, "H2SO4"}, {"HNO3", 70, "NO2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solute);
        notes.clear();
        listen();
        auto g = settled({matter("H2O", 20, c.celsius), matter(c.solute, 2, c.celsius)});
        for (int i = 0; i < 5; ++i) g->cExist();
        EXPECT_EQ(massOf(*g, c.made), 0);
        EXPECT_TRUE(notes.empty());
    }
}

// Mg between two oxygen layers reacts with both in one step; with little Mg the step's progress
// is capped by what the Mg holds.
struct SharedCase {
    const char* label;
    double magnesium;   // g
    double madeMgO;     // g, both reactions together
    double oxygenSpent; // g, both layers together
};

class SharedReactantTest : public ReactionStepTest,
                           public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedReactantTest, BothReactionsTakeFromIt) {
    const auto& c = GetParam();
    auto upper = matter("O2", 1, 25);
    auto mg = matter("Mg", c.magnesium, 500);
    auto lower = matter("O2", 1, 25);
    auto g = laid({{upper, 0}, {mg, 1}, {lower, 2}});
    g->cExist();
    EXPECT_NEAR(massOf(*g, "MgO"), c.madeMgO, 1e-9);
    EXPECT_NEAR(2 - massOf(*g, "O2"), c.oxygenSpent, 1e-9);
    EXPECT_GE(mg->cMass, -1e-12) << "no reactant gives more than it holds";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedReactantTest,
    ::testing::Values(
        // 2 mmol Mg per reaction at full rate.
        SharedCase{"Plenty", 1, 2 * 2 * 40.3 / 1000, 2 * 32.0 / 1000},
        // 1 mg is 0.04115 mmol: the first reaction takes it all, the second finds none.
        SharedCase{"OneMilligram", 0.001, 0.001 / 24.3 * 40.3, 0.001 / 24.3 / 2 * 32}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ReactionStepTest, CatalystComesOutAsItWentIn) {
    auto chlorate = matter("KClO3", 10, 200);
    auto catalyst = matter("MnO2", 5, 200);
    auto g = settled({chlorate, catalyst});
    g->cExist();
    EXPECT_NEAR(10 - chlorate->cMass, grams(db, "KClO3", 0.2), 1e-9);
    EXPECT_NEAR(catalyst->cMass, 5, 1e-12);
    EXPECT_NEAR(massOf(*g, "KCl"), grams(db, "KCl", 0.2), 1e-9);
    EXPECT_NEAR(massOf(*g, "O2"), grams(db, "O2", 0.3), 1e-9);
}

// A reactant with coefficient 0 must be there but is not used, and does not limit the step.
TEST_F(ReactionStepTest, ZeroCoefficientReactantIsNotConsumed) {
    auto water = matter("H2O", 100);
    auto sugar = solution("C12H22O11", 10);
    auto acid = solution("H2SO4", 0.001);
    auto g = settled({water, sugar, acid});
    ASSERT_EQ(sugar->cDepth, water->cDepth);
    ASSERT_EQ(acid->cDepth, water->cDepth);
    for (const auto& m : g->cStack) m->cPrec = false;

    g->cExist();
    EXPECT_NEAR(10 - sugar->cMass, grams(db, "C12H22O11", 0.3), 1e-9);
    EXPECT_NEAR(acid->cMass, 0.001, 1e-12);
    EXPECT_NEAR(massOf(*g, "C"), grams(db, "C", 12 * 0.3), 1e-9);
    // The water made joins the liquid water.
    EXPECT_NEAR(water->cMass, 100 + grams(db, "H2O", 11 * 0.3), 1e-6);
    // The carbon falls out of the solution as a precipitate of its own colour.
    const bool precipitated = (sugar->cPrec && sugar->cPrecColor == 1973790) ||
                              (acid->cPrec && acid->cPrecColor == 1973790);
    EXPECT_TRUE(precipitated);
}

struct OneSubstanceCase {
    const char* label;
    const char* key;
    double mass, temp;
    double lost;                            // g per step
    std::map<std::string, double> products; // g per step
    double heat; // J set free per step, shared by the reactant and its products
};

class OneSubstanceTest : public ReactionStepTest,
                         public ::testing::WithParamInterface<OneSubstanceCase> {};

TEST_P(OneSubstanceTest, DecomposesAStepAtATime) {
    const auto& c = GetParam();
    listen();
    auto m = matter(c.key, c.mass, c.temp);
    auto g = settled({m});
    for (int step = 1; step <= 3; ++step) {
        const double temp = m->cTemp;
        g->cExist();
        SCOPED_TRACE(step);
        EXPECT_NEAR(c.mass - m->cMass, step * c.lost, 1e-9);
        for (const auto& [key, made] : c.products) {
            EXPECT_NEAR(massOf(*g, key), step * made, 1e-9) << key;
        }
        if (step == 1) {
            double capacity = m->cMass * m->cH_C / 1000;
            for (const auto& [key, made] : c.products)
                capacity += made * findIn(*g, key)->cH_C / 1000;
            EXPECT_NEAR(m->cTemp - temp, c.heat / capacity, 1e-9);
        }
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, std::string(c.key) + "_" + c.key);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneSubstanceTest,
                         ::testing::Values(OneSubstanceCase{"MercuryOxide",
                                                            "HgO",
                                                            10,
                                                            95,
                                                            2 * 0.17 * 216.59 / 1000,
                                                            {{"Hg", 2 * 0.17 * 200.59 / 1000},
                                                             {"O2", 0.17 * 32.0 / 1000}},
                                                            3 * 0.2},
                                           OneSubstanceCase{"Limestone",
                                                            "CaCO3",
                                                            10,
                                                            800,
                                                            0.2 * 100.09 / 1000,
                                                            {{"CaO", 0.2 * 56.08 / 1000},
                                                             {"CO2", 0.2 * 44.01 / 1000}},
                                                            3 * -0.3}),
                         [](const auto& info) { return std::string(info.param.label); });

struct RateCase {
    const char* label;
    double speed;
    bool stirred;
    double factor;
};

class ReactionRateTest : public ReactionStepTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ReactionRateTest, ProgressFollowsSpeedAndStirring) {
    const auto& c = GetParam();
    auto m = matter("HgO", 10, 95);
    auto g = settled({m});
    domain.cSpeed = c.speed;
    g->cMix(c.stirred);
    g->cExist();
    EXPECT_NEAR(10 - m->cMass, c.factor * 2 * 0.17 * 216.59 / 1000, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReactionRateTest,
                         ::testing::Values(RateCase{"Normal", 1, false, 1},
                                           RateCase{"Double", 2, false, 2},
                                           RateCase{"Stirred", 1, true, 1.5},
                                           RateCase{"HalfStirred", 0.5, true, 0.75},
                                           RateCase{"Paused", 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ReactionStepTest, MistFormsWhereTwoGasesMakeASolid) {
    auto h2s = matter("H2S", 1, 50);
    auto no2 = matter("NO2", 1, 50);
    auto g = settled({h2s, no2});
    g->cExist();
    cMatter* sulfur = findIn(*g, "S");
    ASSERT_TRUE(sulfur);
    EXPECT_EQ(sulfur->cState, kSolid);
    EXPECT_TRUE(sulfur->cMist);
    EXPECT_EQ(sulfur->cMistColor, sulfur->cColor);
    EXPECT_FALSE(h2s->cPrec || no2->cPrec) << "no solution to precipitate from";
}

// The dissolved acid bubbles when the reaction's hydrogen joins a gas already there, not when
// the hydrogen is new.
class BubbleTest : public ReactionStepTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BubbleTest, AcidBubblesOnlyIntoExistingGas) {
    const bool hydrogenAbove = GetParam();
    std::vector<std::shared_ptr<cMatter>> ms;
    if (hydrogenAbove) ms.push_back(matter("H2", 0.01));
    auto acid = solution("HCl", 5);
    ms.push_back(matter("H2O", 50));
    ms.push_back(acid);
    ms.push_back(matter("Zn", 2));
    auto g = contents("bubbles");
    for (const auto& m : ms) g->cAddSub(m, static_cast<int>(g->cAddSubList.size()));
    g->cExist();
    for (const auto& m : g->cStack) m->cBubbleD = false;

    g->cExist();
    ASSERT_GT(massOf(*g, "H2"), hydrogenAbove ? 0.01 : 0.0) << "the reaction ran";
    EXPECT_EQ(acid->cBubbleD, hydrogenAbove);
}

INSTANTIATE_TEST_SUITE_P(Cases, BubbleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "GasAbove" : "NoGasYet"; });

struct EffectCase {
    const char* metal;
    bool exp, gasExp, det, lightDet;
};

class ReactionEffectTest : public ReactionStepTest,
                           public ::testing::WithParamInterface<EffectCase> {};

TEST_P(ReactionEffectTest, MetalInWaterRaisesTheRowsEffects) {
    const auto& c = GetParam();
    auto metal = matter(c.metal, 1);
    auto g = settled({matter("H2O", 50), metal});
    g->cExist();
    ASSERT_LT(metal->cMass, 1) << "the reaction ran";
    EXPECT_EQ(g->cIsExp, c.exp);
    EXPECT_EQ(g->cIsGExp, c.gasExp);
    EXPECT_EQ(g->cIsDet, c.det);
    EXPECT_EQ(g->cIsLDet, c.lightDet);
}

INSTANTIATE_TEST_SUITE_P(Metals, ReactionEffectTest,
                         ::testing::Values(EffectCase{"Cs", true, true, true, false},
                                           EffectCase{"Na", false, false, true, false},
                                           EffectCase{"K", false, false, false, true},
                                           EffectCase{"Li", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.metal); });

struct PrecipitateCase {
    const char* label;
    const char* a;
    const char* b;
    const char* product;
    bool precipitates; // only a product of solubility 1 or less does
};

class PrecipitateTest : public ReactionStepTest,
                        public ::testing::WithParamInterface<PrecipitateCase> {};

TEST_P(PrecipitateTest, InsolubleSolidProductPrecipitates) {
    const auto& c = GetParam();
    auto a = solution(c.a, 1);
    auto b = solution(c.b, 1);
    auto g = settled({matter("H2O", 100), a, b});
    g->cExist();
    cMatter* made = findIn(*g, c.product, kSolid);
    ASSERT_TRUE(made) << "the reaction made a solid";
    const bool precipitated = a->cPrec || b->cPrec;
    EXPECT_EQ(precipitated, c.precipitates);
    if (c.precipitates) {
        EXPECT_EQ((a->cPrec ? a : b)->cPrecColor, made->cColor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrecipitateTest,
    ::testing::Values(PrecipitateCase{"SilverChloride", "AgNO3", "NaCl", "AgCl", true},
                      PrecipitateCase{"SaltStaysDissolved", "HCl", "NaOH", "NaCl", false}),
    [](const auto& info) { return std::string(info.param.label); });

// O2 gas on top, water between, hot Mg at the bottom: the oxygen and the Mg are two layers
// apart and only meet when the contents are stirred, from the start or once they have rested.
struct LayerDistanceCase {
    const char* label;
    bool stirredFirst; // for the first five steps
    bool stirredThen;  // for the next five
};

class LayerDistanceTest : public ReactionStepTest,
                          public ::testing::WithParamInterface<LayerDistanceCase> {};

TEST_P(LayerDistanceTest, LayersTwoApartReactOnlyWhenStirred) {
    const auto& c = GetParam();
    auto g = contents("layers");
    g->cMix(c.stirredFirst);
    g->cAddSub(matter("O2", 1), 0);
    g->cAddSub(matter("H2O", 10), 1);
    g->cAddSub(matter("Mg", 1, 500), 2);
    for (int i = 0; i < 5; ++i) g->cExist();
    EXPECT_EQ(massOf(*g, "MgO") > 0, c.stirredFirst);
    g->cMix(c.stirredThen);
    for (int i = 0; i < 5; ++i) g->cExist();
    EXPECT_EQ(massOf(*g, "MgO") > 0, c.stirredFirst || c.stirredThen);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerDistanceTest,
                         ::testing::Values(LayerDistanceCase{"Still", false, false},
                                           LayerDistanceCase{"Stirred", true, true},
                                           LayerDistanceCase{"StirredOnceRested", false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------------------
// Formula notes.

TEST_F(ReactionStepTest, RunningReactionIsNotedOnce) {
    listen();
    auto g = settled({matter("HgO", 500, 95)});
    for (int i = 0; i < 100; ++i) g->cExist();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, "HgO_HgO");
    EXPECT_EQ(notes[0].second, "") << "contents without a container view";
}

// A reaction is noted again when it runs after more than 30 quiet steps.
class NoteAgainTest : public ReactionStepTest,
                      public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(NoteAgainTest, NotedAgainAfterAPause) {
    const auto [gap, notedAgain] = GetParam();
    listen();
    auto hgo = matter("HgO", 500, 95);
    auto g = settled({hgo});
    auto stepAt = [&](double temp) {
        hgo->cTemp = temp;
        g->cExist();
    };
    for (int i = 0; i < 3; ++i) stepAt(95);
    ASSERT_EQ(notes.size(), 1u);
    for (int i = 1; i < gap; ++i) stepAt(50);
    const double before = hgo->cMass;
    stepAt(95); // runs `gap` steps after its last run
    ASSERT_LT(hgo->cMass, before) << "the reaction ran";
    EXPECT_EQ(notes.size(), notedAgain ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoteAgainTest,
                         ::testing::Values(std::pair{30, false}, std::pair{31, true}),
                         [](const auto& info) { return "Gap" + std::to_string(info.param.first); });

namespace {

class TestView : public ContainerView {
  public:
    TestView(std::string name, cDevice* device) : name_(std::move(name)), device_(device) {}
    cDevice* cDv() const override { return device_; }
    std::string reportName() const override { return name_; }

  private:
    std::string name_;
    cDevice* device_;
};

} // namespace

TEST_F(ReactionStepTest, NoteNamesTheContainerView) {
    listen();
    auto beaker = container("Beaker1");
    TestView view("left beaker", beaker.get());
    beaker->iDv = &view;
    beaker->cMt->cAddSub(matter("HgO", 50, 95), 1);
    step(3);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, "HgO_HgO");
    EXPECT_EQ(notes[0].second, "left beaker");
    EXPECT_EQ(domain.cFmlBoxId, "HgO_HgO");
    EXPECT_EQ(domain.cFmlBoxIdD, "left beaker");
}

TEST_F(ReactionStepTest, EachContainerKeepsItsOwnNotes) {
    listen();
    auto left = container("Beaker1");
    auto right = container("Beaker1");
    TestView leftView("left", left.get()), rightView("right", right.get());
    left->iDv = &leftView;
    right->iDv = &rightView;
    left->cMt->cAddSub(matter("HgO", 50, 95), 1);
    right->cMt->cAddSub(matter("HgO", 50, 95), 1);
    step(5);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], (std::pair<std::string, std::string>{"HgO_HgO", "left"}));
    EXPECT_EQ(notes[1], (std::pair<std::string, std::string>{"HgO_HgO", "right"}));
}

// ---------------------------------------------------------------------------------------------
// Dissolving.

struct DissolveCase {
    const char* label;
    const char* key;
    double grams;
    double dissolved; // g in solution after the step that brings them together
};

class DissolveTest : public ReactionStepTest, public ::testing::WithParamInterface<DissolveCase> {};

TEST_P(DissolveTest, DissolvesAtOnceUpToTheLimit) {
    const auto& c = GetParam();
    auto solid = matter(c.key, c.grams);
    auto g = settled({matter("H2O", 100), solid});
    g->cExist();
    EXPECT_NEAR(massOf(*g, c.key, kSolution), c.dissolved, 1e-9);
    EXPECT_NEAR(massOf(*g, c.key) - massOf(*g, c.key, kSolution), c.grams - c.dissolved, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, DissolveTest,
                         ::testing::Values(DissolveCase{"SaltBelowLimit", "NaCl", 10, 10},
                                           DissolveCase{"SaltAboveLimit", "NaCl", 50, 35.899},
                                           DissolveCase{"OxygenAboveLimit", "O2", 2, 0.003},
                                           DissolveCase{"InsolubleZinc", "Zn", 5, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ReactionStepTest, LaterSaltCountsWhatIsDissolvedAlready) {
    auto g = settled({matter("H2O", 100), matter("NaCl", 10)});
    g->cExist();
    ASSERT_NEAR(massOf(*g, "NaCl", kSolution), 10, 1e-9);
    g->cAddSub(matter("NaCl", 30), 1);
    for (int i = 0; i < 3; ++i) g->cExist();
    EXPECT_NEAR(massOf(*g, "NaCl", kSolution), 35.899, 1e-9);
    EXPECT_NEAR(massOf(*g, "NaCl", kSolid), 4.101, 1e-9);
}

TEST_F(ReactionStepTest, NothingDissolvesWhilePouring) {
    auto g = settled({matter("H2O", 100), matter("NaCl", 10)});
    g->cIsPour = true;
    g->cExist();
    EXPECT_DOUBLE_EQ(massOf(*g, "NaCl", kSolution), 0);
    g->cIsPour = false;
    g->cExist();
    EXPECT_NEAR(massOf(*g, "NaCl", kSolution), 10, 1e-9);
}

TEST_F(ReactionStepTest, DissolvingHeatGoesToWaterAndSolution) {
    auto water = matter("H2O", 100);
    auto g = settled({water, matter("ZnCl2", 1)});
    g->cExist();
    cMatter* dissolved = findIn(*g, "ZnCl2", kSolution);
    ASSERT_TRUE(dissolved);
    EXPECT_NEAR(dissolved->cMass, 1, 1e-9);
    // In plenty of water, 20 J for each millimole dissolved to the water and as much to the
    // solution, shared so that both warm alike; none of it goes on evaporating.
    const double heat = 2 * 20 * 1000 / 136.28;
    const double rise = heat / (100 * 4.12 + 1 * 0.523);
    EXPECT_NEAR(dissolved->cTemp - 25, rise, 0.002 * rise);
    EXPECT_DOUBLE_EQ(water->cTemp, dissolved->cTemp);
    EXPECT_DOUBLE_EQ(water->cMass, 100);
}

// The heat of solution falls short as the water does: a gram of nitric acid gives all of its
// 10 J a millimole to 100 g of water and as much to the solution, and less than a third of that
// in a tenth of a gram of water.
TEST_F(ReactionStepTest, LittleWaterTakesUpLessHeatOfSolution) {
    struct Case {
        double water, low, high; // g; J a millimole dissolved
    };
    for (const Case& c : {Case{100, 9.95, 10}, Case{0.1, 0, 10.0 / 3}}) {
        SCOPED_TRACE(c.water);
        auto g = settled({matter("H2O", c.water), matter("HNO3", 1)});
        const double before = warmthOf(*g);
        g->cExist();
        ASSERT_NEAR(massOf(*g, "HNO3", kSolution), 1, 1e-9);
        const double perMillimole = (warmthOf(*g) - before) / (1000 / 63.01) / 2;
        EXPECT_GT(perMillimole, c.low);
        EXPECT_LT(perMillimole, c.high);
    }
}

TEST_F(ReactionStepTest, WaterComingAndGoingSetsFreeAndTakesBackTheHeatOfDilution) {
    // Sulfuric acid in a gram of water holds little of its heat of solution; nineteen grams
    // more water set free what more the solution then holds, and taking them away again takes
    // it back.
    auto water = matter("H2O", 1);
    auto g = settled({water, matter("H2SO4", 9.8)});
    g->cExist();
    ASSERT_NEAR(massOf(*g, "H2SO4", kSolution), 9.8, 1e-9);
    const auto holds = [](double waterGrams) {
        const double acid = 9.8 * 1000 / 98.08;
        const double waters = waterGrams * 1000 / 18.02;
        return 2 * 10 * acid * waters / (waters + acid);
    };
    const auto warmthOfWater = [&water](double grams) {
        return grams * water->cH_C / 1000 * water->cTemp;
    };
    const double concentrated = warmthOf(*g);
    const double poured = warmthOfWater(19);
    water->cMass += 19;
    g->cExist();
    EXPECT_NEAR(warmthOf(*g) - concentrated - poured, holds(20) - holds(1), 1e-6);
    const double diluted = warmthOf(*g);
    const double taken = warmthOfWater(19);
    water->cMass -= 19;
    g->cExist();
    EXPECT_NEAR(diluted - taken - warmthOf(*g), holds(20) - holds(1), 1e-6);
}

// ---------------------------------------------------------------------------------------------
// Dilution.

TEST_F(ReactionStepTest, LosingWaterBringsTheExcessOutOfSolution) {
    auto g = halvedAfterDissolving(matter("H2O", 100), "NaCl", 50, 35.899);
    for (int i = 0; i < 5; ++i) g->cExist();
    EXPECT_NEAR(massOf(*g, "NaCl", kSolution), 17.95, 0.0011);
    EXPECT_NEAR(massOf(*g, "NaCl", kSolid), 50 - 17.95, 0.0011);
    EXPECT_NEAR(massOf(*g, "NaCl"), 50, 1e-9);
}

TEST_F(ReactionStepTest, ComingOutOfSolutionTakesTheDissolvingHeatBack) {
    // Dissolving and coming out again make no heat: 10 g of water hold all 5 g of calcium
    // chloride; halved, they keep 4.065 g, and the 0.935 g that leave and the water that went
    // take back from the water and the salt what the solution held beyond what it holds now:
    // 25 J for each millimole to the water and as much to the solution, less as the water runs
    // short, by the share of the water in the waters and solute together.
    auto g = halvedAfterDissolving(matter("H2O", 10), "CaCl2", 5, 5);
    const double before = warmthOf(*g);
    g->cExist();
    const double left = 5 - 5.0 / 100 * 81.3;
    EXPECT_NEAR(massOf(*g, "CaCl2", kSolution), 5 - left, 1e-9);
    const auto solutionHeat = [](double grams, double water) {
        const double solute = grams * 1000 / 110.98;
        const double waters = water * 1000 / 18.02;
        return 2 * 25 * solute * waters / (waters + solute);
    };
    EXPECT_NEAR(before - warmthOf(*g), solutionHeat(5, 10) - solutionHeat(5 - left, 5), 1e-6);
}

TEST_F(ReactionStepTest, MilligramsOfASolutionTakeTheHeatOfSolutionAsAGramWould) {
    // The same solution a thousand times smaller, as the last of one dries out over a
    // heater: what the salt took back as its water went chilled it to -100 C.
    auto water = matter("H2O", 0.01);
    auto g = halvedAfterDissolving(water, "CaCl2", 0.005, 0.005);
    for (int i = 0; i < 3; ++i) {
        water->cMass /= 2;
        g->cExist();
        for (const auto& m : g->cStack)
            EXPECT_GT(m->cTemp, 20) << m->cAllReturn() << " after " << i + 1 << " halvings";
    }
}

TEST_F(ReactionStepTest, ExcessLeavesInTheStateOfItsTemperature) {
    // 1 g of water holds 0.72 g of hydrogen chloride; the rest comes out as a gas at 25 °C.
    auto g = laid({{matter("H2O", 1), 0}, {solution("HCl", 10), 0}});
    g->cExist();
    EXPECT_NEAR(massOf(*g, "HCl", kSolution), 0.72, 1e-9);
    EXPECT_NEAR(massOf(*g, "HCl", kGas), 9.28, 1e-9);
}

TEST_F(ReactionStepTest, DilutionComparesEachRecordAlone) {
    // 10 g of water holds 3.59 g of salt; each record is below that, the two together are not.
    auto upper = solution("NaCl", 3);
    auto water = matter("H2O", 10);
    auto lower = solution("NaCl", 3);
    auto g = laid({{upper, 0}, {water, 0}, {lower, 0}});
    g->cExist();
    EXPECT_DOUBLE_EQ(massOf(*g, "NaCl", kSolid), 0);
    EXPECT_NEAR(massOf(*g, "NaCl", kSolution), 6, 1e-12);
}

TEST_F(ReactionStepTest, SolutionWithoutWaterComesOutWhereItWas) {
    auto g = settled({solution("NaCl", 5)});
    g->cExist();
    g->cExist();
    EXPECT_DOUBLE_EQ(massOf(*g, "NaCl", kSolution), 0);
    EXPECT_NEAR(massOf(*g, "NaCl", kSolid), 5, 1e-12);
}
