// Heat in the contents: heating a layer toward a target, exchange between touching matters,
// the mean temperature, and taking a fraction of a layer out.
#include "tests/fixtures/ModelFixture.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kGas = 3, kSolution = 4;

} // namespace

class HeatTest : public ModelFixture {};

TEST_F(HeatTest, HeaterWarmsBeakerWaterByATenthOfTheGap) {
    auto beaker = container("Beaker1");
    auto water = matter("H2O", 100);
    beaker->cMt->cAddSub(water, 1);
    step();
    ASSERT_EQ(beaker->cMt->cGetMaxDepth(), water->cDepth) << "the water is the bottom layer";

    beaker->cHeat(500);
    // Most of the 47.5 J warms the water; a little, at its latent heat, evaporates it.
    const double evaporated = 100 - water->cMass;
    EXPECT_GT(evaporated, 0);
    EXPECT_LT(evaporated, 0.001);
    EXPECT_NEAR(water->cMass * 4.12 * (water->cTemp - 25) + evaporated * (2257 + 4.12 * 75), 47.5,
                1e-9);
    step();
    EXPECT_NEAR(massOf(*beaker->cMt, "H2O", kGas), evaporated, 1e-9) << "the steam joins the stack";
}

// Kept under the heater, the water is held at its boiling point and boils away as steam, a
// gram for every 2257 J.
TEST_F(HeatTest, HeatedBeakerWaterComesToTheBoil) {
    auto beaker = container("Beaker1");
    auto water = matter("H2O", 100, 99.9);
    beaker->cMt->cAddSub(water, 1);
    step();
    for (int i = 0; i < 60; ++i) {
        beaker->cHeat(500);
        step();
    }
    EXPECT_NEAR(water->cTemp, 100, 1e-9);
    const double before = water->cMass;
    for (int i = 0; i < 100; ++i) {
        beaker->cHeat(500);
        step();
    }
    EXPECT_NEAR(before - water->cMass, 100 * 40.0 / 2257, 0.02 * 100 * 40.0 / 2257);
    EXPECT_GT(massOf(*beaker->cMt, "H2O", kGas), 0.1);
    EXPECT_GT(massOf(*beaker->cMt, "O2", kSolution), 0) << "the air dissolved in the water";
}

struct LayerCase {
    const char* label;
    int depth;  // the layer heated
    int heated; // index of the matter that takes the heat, -1 for none
};

class HeatLayerTest : public HeatTest, public ::testing::WithParamInterface<LayerCase> {};

// Stack: nitrogen (layer 0); dissolved oxygen, water, dissolved salt (layer 1); two dissolved
// records alone (layer 2).
TEST_P(HeatLayerTest, DrivesTheFirstUndissolvedMatterOfTheLayer) {
    const auto& c = GetParam();
    auto g = laid({{matter("N2", 1), 0},
                   {solution("O2", 1), 1},
                   {matter("H2O", 100), 1},
                   {solution("NaCl", 5), 1},
                   {solution("KCl", 2), 2},
                   {solution("NaNO3", 2), 2}});
    std::vector<double> before;
    for (const auto& m : g->cStack) before.push_back(m->cTemp);
    g->cHeat(500, c.depth);
    for (size_t i = 0; i < g->cStack.size(); ++i) {
        SCOPED_TRACE(g->cStack[i]->cName);
        if (static_cast<int>(i) == c.heated) {
            EXPECT_GT(g->cStack[i]->cTemp, before[i]);
        } else {
            EXPECT_EQ(g->cStack[i]->cTemp, before[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeatLayerTest,
                         ::testing::Values(LayerCase{"GasLayer", 0, 0},
                                           LayerCase{"WaterUnderSolution", 1, 2},
                                           LayerCase{"OnlySolutions", 2, 4},
                                           LayerCase{"NoSuchLayer", 3, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

struct InflowCase {
    const char* label;
    const char* key;
    double mass, temp, target;
    double inflow; // energy the matter takes in this step
};

class HeatInflowTest : public HeatTest, public ::testing::WithParamInterface<InflowCase> {};

TEST_P(HeatInflowTest, TakesATenthOfTheGapScaledForGases) {
    const auto& c = GetParam();
    auto m = matter(c.key, c.mass, c.temp);
    auto g = settled({m});
    g->cHeat(c.target, m->cDepth);
    EXPECT_NEAR(m->cPower, c.inflow, 1e-12);
    EXPECT_NEAR(m->cTemp - c.temp, 1000 * c.inflow / (c.mass * m->cH_C), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeatInflowTest,
                         ::testing::Values(InflowCase{"IronUnderHeater", "Fe", 100, 25, 500, 47.5},
                                           InflowCase{"GasGetsOnePercent", "N2", 2, 25, 900, 0.875},
                                           InflowCase{"CoolingWater", "H2O", 100, 80, 25, -5.5}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HeatTest, LandsExactlyOnTheTargetAndStays) {
    // Silver fluoride has so small a heat capacity that one step would carry it past 30 °C.
    auto salt = matter("AgF", 1, 20);
    auto g = settled({salt});
    g->cHeat(30, salt->cDepth);
    EXPECT_EQ(salt->cTemp, 30);
    g->cHeat(30, salt->cDepth);
    EXPECT_EQ(salt->cTemp, 30);
    g->cHeat(10, salt->cDepth);
    EXPECT_EQ(salt->cTemp, 10);
}

class HeatSpeedTest : public HeatTest, public ::testing::WithParamInterface<double> {};

// Heating is scaled by the speed once, exchange twice.
TEST_P(HeatSpeedTest, HeatingScalesOnceAndExchangeTwice) {
    const double speed = GetParam();
    domain.cSpeed = speed;

    auto heated = matter("H2O", 100);
    auto g = settled({heated});
    g->cHeat(500, heated->cDepth);
    EXPECT_NEAR(heated->cPower, 47.5 * speed, 1e-12);

    // 10 g of iron at 500 °C on 100 g of gold: at speed 1 the iron cools by about 0.108 °C.
    auto iron = matter("Fe", 10, 500);
    auto gold = matter("Au", 100);
    auto pair = settled({iron, gold});
    pair->cExist();
    const double energy = 0.001 * 475 * speed * speed;
    EXPECT_NEAR(iron->cTemp - 500, -1000 * energy / (10 * 440.49), 1e-9);
    EXPECT_NEAR(gold->cTemp - 25, 1000 * energy / (100 * 129), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Speeds, HeatSpeedTest, ::testing::Values(0.5, 1.0, 2.0, 4.0),
                         [](const auto& info) {
                             return "Speed" + std::to_string(static_cast<int>(info.param * 10));
                         });

TEST_F(HeatTest, AtSpeedZeroOnlyUnscaledHeatMoves) {
    domain.cSpeed = 0;
    auto cold = matter("Fe", 10, 25);
    auto hot = matter("Fe", 10, 600);
    auto g = settled({cold});
    auto h = settled({hot});
    g->cHeat(500, cold->cDepth);
    h->cHeat(500, hot->cDepth);
    EXPECT_EQ(cold->cTemp, 500) << "set straight to the target";
    EXPECT_EQ(hot->cTemp, 600) << "left as it is";

    auto water = matter("H2O", 100);
    auto iron = matter("Fe", 10, 400);
    auto pair = settled({water, iron});
    pair->cExist();
    EXPECT_EQ(iron->cTemp, 400);
    EXPECT_EQ(water->cTemp, 25);

    // Dissolving heat is not scaled by the speed: in plenty of water, 20 J a millimole to
    // the water and as much to the solution.
    auto solvent = matter("H2O", 100);
    auto salt = settled({solvent, matter("ZnCl2", 1)});
    salt->cExist();
    const double rise = 2 * 20 * 1000 / 136.28 / (100 * 4.12 + 0.523);
    EXPECT_NEAR(solvent->cTemp - 25, rise, 0.002 * rise);
}

class PopLayerTest : public HeatTest, public ::testing::WithParamInterface<double> {};

TEST_P(PopLayerTest, TakesTheFractionOfEveryMatterOfTheLayer) {
    const double f = GetParam();
    auto n2 = matter("N2", 0.5);
    auto o2 = matter("O2", 0.3, 40);
    auto water = matter("H2O", 10);
    auto g = settled({n2, o2, water});
    ASSERT_EQ(n2->cDepth, 0);
    ASSERT_EQ(o2->cDepth, 0);
    ASSERT_NE(water->cDepth, 0);
    const double n2Vol = n2->cVol, o2Vol = o2->cVol;

    const auto report = g->cPopSubAtPct(0, f);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].matter, n2);
    EXPECT_NEAR(report[0].vol, f * n2Vol, 1e-9);
    EXPECT_NEAR(report[0].mass, f * 0.5, 1e-12);
    EXPECT_EQ(report[0].temp, 25);
    EXPECT_EQ(report[1].matter, o2);
    EXPECT_NEAR(report[1].vol, f * o2Vol, 1e-9);
    EXPECT_NEAR(report[1].mass, f * 0.3, 1e-12);
    EXPECT_EQ(report[1].temp, 40);

    EXPECT_NEAR(n2->cMass, (1 - f) * 0.5, 1e-12);
    EXPECT_NEAR(o2->cMass, (1 - f) * 0.3, 1e-12);
    EXPECT_NEAR(o2->cVol, (1 - f) * o2Vol, 1e-9);
    EXPECT_EQ(water->cMass, 10);
}

INSTANTIATE_TEST_SUITE_P(Fractions, PopLayerTest, ::testing::Values(0.25, 1.0),
                         [](const auto& info) { return info.param == 1 ? "All" : "Quarter"; });

TEST_F(HeatTest, APoppedPartWeighsWhatItsMatterLost) {
    // Boiling joins its vapour to the steam after the steam's step measured its volume.
    auto steam = matter("H2O", 0.01, 150);
    auto g = settled({steam, matter("H2O", 10)});
    ASSERT_EQ(steam->cDepth, 0);
    steam->cMass += 0.02;
    const auto report = g->cPopSubAtPct(0, 0.5);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_NEAR(report[0].mass, 0.015, 1e-12);
    EXPECT_NEAR(report[0].vol, 0.015 / steam->cDensity, 1e-9);
    EXPECT_NEAR(steam->cMass, 0.015, 1e-12);
}

TEST_F(HeatTest, ThermometerReadsTheMassWeightedMean) {
    auto g = settled({matter("O2", 0.3, 25), matter("H2O", 100, 20)});
    EXPECT_NEAR(g->cGetTemp(), 20.01496, 1e-5);
    EXPECT_EQ(contents("empty")->cGetTemp(), 0);
}

// Heat in = c·m·ΔT + the latent heats of what melted and evaporated, for ice heated in an open
// beaker until it is hot water. The room is at 0 °C, so that the floating ice takes no heat
// from it.
TEST_F(HeatTest, TheHeatOfAnOpenBeakerIsAllAccountedFor) {
    constexpr double kIce = 50;
    constexpr double kC = 4.12, kFusion = 334, kVaporisation = 2257; // J/(g K), J/g
    domain.sTemp = 0;
    auto beaker = container("Beaker1");
    cGroup& g = *beaker->cMt;
    g.cAddSub(matter("H2O", kIce, -5), 1);
    step();
    // J held by the water, counted from ice at 0 °C.
    const auto held = [&] {
        double heat = 0;
        for (const auto& m : g.cStack) {
            if (m->cName != "H2O") continue;
            heat += m->cMass * kC * m->cTemp;
            if (m->cState >= 2) heat += m->cMass * kFusion;
            if (m->cState == 3) heat += m->cMass * kVaporisation;
        }
        return heat;
    };
    const double before = held();
    double heatIn = 0;
    for (int i = 0; i < 750; ++i) {
        // The heater drives the heavier of the ice and the water at the bottom.
        const auto bottom = g.cGetSubAt(g.cGetMaxDepth());
        const auto heated =
            std::max_element(bottom.begin(), bottom.end(), [](const cMatter* a, const cMatter* b) {
                return (a->cState == kSolution ? -1 : a->cMass) <
                       (b->cState == kSolution ? -1 : b->cMass);
            });
        ASSERT_NE(heated, bottom.end());
        ASSERT_NE((*heated)->cState, kSolution);
        heatIn += 0.1 * (500 - (*heated)->cTemp);
        beaker->cHeat(500);
        step();
    }
    // Steam that left the beaker took its latent heats and its warmth at 100 °C with it.
    const double left = kIce - massOf(g, "H2O");
    const double gone = left * (kFusion + kVaporisation + kC * 100);
    EXPECT_DOUBLE_EQ(massOf(g, "H2O", 1), 0) << "the ice melted";
    EXPECT_LT(massOf(g, "H2O", 2), kIce) << "some water evaporated";
    EXPECT_GT(findIn(g, "H2O", 2)->cTemp, 60);
    EXPECT_LT(findIn(g, "H2O", 2)->cTemp, 100);
    EXPECT_NEAR(held() - before + gone, heatIn, 0.02 * heatIn);
}

// Nine touching solids, one hot, stirred at the highest speed: the summed exchange would carry
// the light ones past each other; the step keeps every record between the coldest and the
// hottest and gives what it takes.
TEST_F(HeatTest, ACrowdedLayerSettlesWithoutOvershootAndKeepsItsEnergy) {
    domain.cSpeed = 4;
    std::vector<std::shared_ptr<cMatter>> solids;
    for (const char* key : {"Au", "Ag", "Fe", "Cu", "Zn", "Al", "C", "Mg", "Ca"})
        solids.push_back(matter(key, 1, solids.empty() ? 400 : 25));
    auto g = contents();
    for (const auto& m : solids) g->cAddSub(m, static_cast<int>(g->cAddSubList.size()));
    g->cMix(true);
    auto energy = [&] {
        double joules = 0;
        for (const auto& m : solids) joules += m->cMass * m->cH_C / 1000 * m->cTemp;
        return joules;
    };
    g->cExist();
    const double before = energy();
    for (int step = 0; step < 50; ++step) {
        g->cExist();
        for (const auto& m : solids) {
            ASSERT_GE(m->cTemp, 25 - 1e-9) << m->cName << " at step " << step;
            ASSERT_LE(m->cTemp, 400 + 1e-9) << m->cName << " at step " << step;
        }
    }
    EXPECT_NEAR(energy(), before, 1e-9 * before);
    const auto [coldest, hottest] =
        std::minmax_element(solids.begin(), solids.end(),
                            [](const auto& a, const auto& b) { return a->cTemp < b->cTemp; });
    EXPECT_LT((*hottest)->cTemp - (*coldest)->cTemp, 1) << "settled near one temperature";
}

// Hot mercury under water holding a trace of dissolved oxygen: what the mercury gives, the
// solution takes. The trace drew as much heat as the water, warmed by it as a gram would be,
// and the solution kept a few thousandths of it.
TEST_F(HeatTest, HeatGivenToASolutionWithADissolvedTraceIsKept) {
    auto water = matter("H2O", 100, 20);
    auto oxygen = matter("O2", 0.003, 20);
    oxygen->cFlowSolu(true);
    auto mercury = matter("Hg", 50, 100);
    auto g = contents();
    for (const auto& m : {water, oxygen, mercury})
        g->cAddSub(m, static_cast<int>(g->cAddSubList.size()));
    auto energy = [&] {
        double joules = 0;
        for (const auto& m : {water, oxygen, mercury})
            joules += m->cMass * m->cH_C / 1000 * m->cTemp;
        return joules;
    };
    g->cExist();
    const double before = energy();
    for (int step = 0; step < 200; ++step) g->cExist();
    ASSERT_LT(mercury->cTemp, 99) << "the mercury gave heat";
    EXPECT_NEAR(energy(), before, 1e-6 * before);
}

// A beaker of salt water at room temperature holds exactly still, at exactly the room's
// temperature: no heat moves in it from step to step (not even by rounding), so a still bench
// has nothing to step or draw.
TEST_F(HeatTest, ASettledSolutionHoldsExactlyStill) {
    auto beaker = container("Beaker1");
    auto salt = matter("NaCl", 5);
    salt->cFlowSolu(true); // as a stored lab brings it
    beaker->cMt->cAddSub(matter("H2O", 100), 1);
    beaker->cMt->cAddSub(salt, 2);
    step(50);
    auto state = [&] {
        std::vector<std::pair<double, double>> records;
        for (const auto& m : beaker->cMt->cStack) records.emplace_back(m->cMass, m->cTemp);
        return records;
    };
    const auto settledState = state();
    for (const auto& [mass, temp] : settledState) EXPECT_EQ(temp, 25) << "the room's, exactly";
    for (int i = 0; i < 100; ++i) {
        step();
        ASSERT_EQ(state(), settledState) << "step " << i;
    }
}

// Contents at one temperature move no heat and do not drift; lit under them, the heater warms
// the bottom record and, in the same step, the exchange warms the record touching it.
TEST_F(HeatTest, ASettledFlaskWarmsOnceTheHeaterIsLit) {
    auto water = matter("H2O", 50);
    auto iron = matter("Fe", 5);
    auto g = settled({water, iron});
    ASSERT_EQ(iron->cDepth, g->cGetMaxDepth()) << "the iron sank below the water";
    for (int i = 0; i < 100; ++i) g->cExist();
    EXPECT_EQ(water->cTemp, 25);
    EXPECT_EQ(iron->cTemp, 25);

    g->cHeat(200, g->cGetMaxDepth());
    const double heated = iron->cTemp;
    g->cExist();
    EXPECT_GT(heated, 25);
    EXPECT_GT(water->cTemp, 25) << "the water takes heat from the warmed iron";
    EXPECT_LT(iron->cTemp, heated) << "and the iron gives it";
}
