// The container apparatus: capacity and air, overflow, the lid, gas passed through tube links,
// cooling toward the room and the temperature limit.
#include "sim/ContainerView.h"
#include "tests/fixtures/ModelFixture.h"

#include <vector>

namespace {

constexpr int kGas = 3, kSolution = 4;

double volOf(const cGroup& g, const std::string& key) {
    double sum = 0;
    for (const auto& m : g.cStack)
        if (m->cLife && m->cName == key) sum += m->cVol;
    return sum;
}

class TestView : public ContainerView {
  public:
    explicit TestView(cDevice* device) : device_(device) {}
    cDevice* cDv() const override { return device_; }
    std::string reportName() const override { return "view"; }

  private:
    cDevice* device_;
};

} // namespace

class DeviceTest : public ModelFixture {
  protected:
    // A container whose air is the given gas.
    std::shared_ptr<cDevice> containerOf(const std::string& type, const std::string& gas) {
        domain.sAtm = {gas};
        domain.sAtmPct = {1};
        return container(type);
    }

    // Adds a gas by its volume at 25 °C.
    void addGas(cDevice& d, const std::string& key, double mL, double temp = 25) {
        auto m = matter(key, 1, temp);
        m->cFlow(mL, FlowField::cVoltoMass);
        d.cMt->cAddSub(m, 1);
    }
};

// ---------------------------------------------------------------------------------------------
// Capacity and air.

struct TypeCase {
    const char* type;
    double vol, maxTemp;
    double air; // mL of air an empty vessel settles at
};

class ApparatusTypeTest : public DeviceTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ApparatusTypeTest, FillsWithAirToItsCapacity) {
    const auto& c = GetParam();
    auto d = container(c.type);
    EXPECT_EQ(d->cType, c.type);
    EXPECT_EQ(d->cVol, c.vol);
    EXPECT_EQ(d->cMaxTemp, c.maxTemp);
    step(3);
    ASSERT_EQ(d->cMt->cG().size(), 1u);
    const cMatter& air = *d->cMt->cG()[0];
    EXPECT_EQ(air.cName, "O2");
    EXPECT_NEAR(air.cVol, c.air, 1e-9);
    EXPECT_NEAR(air.cMass, c.air * 0.001429, 1e-12);
    EXPECT_EQ(air.cTemp, 25);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ApparatusTypeTest,
    ::testing::Values(TypeCase{"Beaker1", 250, 900, 250}, TypeCase{"Beaker2", 100, 900, 100},
                      TypeCase{"Awl", 250, 900, 250}, TypeCase{"Awl2", 100, 900, 100},
                      TypeCase{"Boiler", 250, 1600, 250}, TypeCase{"Boiler2", 100, 1600, 100},
                      TypeCase{"TT", 50, 900, 50}, TypeCase{"GasBottle", 250, 900, 250},
                      TypeCase{"Watch", 12, 900, 32}, TypeCase{"Bowl", 50, 199900, 70},
                      TypeCase{"Funnel", 100, 400, 100}, TypeCase{"Dropper", 5, 999990, 5}),
    [](const auto& info) { return std::string(info.param.type); });

TEST_F(DeviceTest, NewLargeBeakerHoldsAQuarterLitreOfOxygen) {
    auto beaker = container("Beaker1");
    step(5);
    ASSERT_EQ(beaker->cMt->cG().size(), 1u);
    EXPECT_NEAR(beaker->cMt->cG()[0]->cMass, 0.357, 0.0005);
    EXPECT_NEAR(beaker->cMt->cGetTotalVol(), 250, 1e-9);
}

TEST_F(DeviceTest, AirFollowsTheRoomAndTheAtmosphere) {
    domain.sTemp = 40;
    domain.sAtm = {"N2", "O2"};
    domain.sAtmPct = {0.8, 0.2};
    auto beaker = container("Beaker1");
    EXPECT_EQ(beaker->cTemp, 40);
    step();
    EXPECT_NEAR(volOf(*beaker->cMt, "N2"), 200, 1e-9);
    EXPECT_NEAR(volOf(*beaker->cMt, "O2"), 50, 1e-9);
    for (const auto& m : beaker->cMt->cG()) EXPECT_EQ(m->cTemp, 40) << m->cName;
}

// A change of the lab's atmosphere reaches a vessel the next time it takes in air.
TEST_F(DeviceTest, RefillTakesTheCurrentAtmosphere) {
    auto beaker = container("Beaker1");
    step();
    domain.sAtm = {"N2"};
    beaker->cClear();
    step(2);
    EXPECT_NEAR(volOf(*beaker->cMt, "N2"), 250, 1e-9);
    EXPECT_DOUBLE_EQ(massOf(*beaker->cMt, "O2"), 0);
}

// ---------------------------------------------------------------------------------------------
// Overflow.

TEST_F(DeviceTest, PouredWaterPushesOutTheAir) {
    auto beaker = container("Beaker1");
    step();
    beaker->cMt->cAddSub(matter("H2O", 150), 1);
    step();
    // 400 mL in a 250 mL beaker: the top layer loses (400 - 250) / 250 of itself.
    EXPECT_NEAR(volOf(*beaker->cMt, "O2"), 100, 1e-9);
    step(40);
    EXPECT_NEAR(beaker->cMt->cGetTotalVol(), 250, 10);
}

struct OverflowCase {
    const char* label;
    const char* type;
    double water; // g poured into the settled vessel
    double air;   // mL of air left after the step that brings the water in
};

class OverflowTest : public DeviceTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(OverflowTest, SpillsOnlyPastCapacityAndTolerance) {
    const auto& c = GetParam();
    auto d = container(c.type);
    step();
    d->cMt->cAddSub(matter("H2O", c.water), 1);
    step();
    EXPECT_NEAR(volOf(*d->cMt, "O2"), c.air, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverflowTest,
    ::testing::Values(OverflowCase{"BeakerWithinTolerance", "Beaker2", 10, 100},
                      OverflowCase{"BeakerPastTolerance", "Beaker2", 15, 100 - 15},
                      // An open dish holds 20 mL more before it spills: 32 + 10 = 42 stays.
                      OverflowCase{"WatchGlassWithinRoom", "Watch", 10, 32},
                      // 47 mL: the top layer loses (47 - 12) / 32 > 1 of itself, so all of it.
                      OverflowCase{"WatchGlassPastRoom", "Watch", 15, 0},
                      OverflowCase{"DishWithinRoom", "Bowl", 10, 70},
                      OverflowCase{"DishPastRoom", "Bowl", 25, 70 - (95.0 - 50)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DeviceTest, WatchGlassRefillsWhileBelowItsRoom) {
    auto watch = container("Watch");
    step();
    watch->cMt->cAddSub(matter("H2O", 15), 1);
    step();
    ASSERT_DOUBLE_EQ(massOf(*watch->cMt, "O2", kGas), 0);
    step(2);
    // Refilled to 12 + 20 mL in all.
    EXPECT_NEAR(watch->cMt->cGetTotalVol(), 32, 0.5);
    EXPECT_GT(volOf(*watch->cMt, "O2"), 15);
}

TEST_F(DeviceTest, DropperTakesInAirOnlyWhenMade) {
    auto dropper = container("Dropper");
    step();
    ASSERT_NEAR(volOf(*dropper->cMt, "O2"), 5, 1e-9);
    dropper->cMt->cAddSub(matter("H2O", 20), 1);
    step(3);
    // The oxygen dissolves in the water, but none of it leaves.
    EXPECT_NEAR(massOf(*dropper->cMt, "O2"), 5 * 0.001429, 1e-12) << "it never spills";
    dropper->cClear();
    step(3);
    EXPECT_TRUE(dropper->cMt->cG().empty()) << "it never refills";
}

// A lidded vessel and one being poured out neither spill nor take in air.
class HeldVesselTest : public DeviceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeldVesselTest, NeitherSpillsNorBreathes) {
    const bool lid = GetParam();
    auto beaker = container("Beaker1");
    step();
    (lid ? beaker->cLid : beaker->cIsLeak) = true;
    beaker->cMt->cAddSub(matter("H2O", 50), 1);
    step(3);
    EXPECT_NEAR(massOf(*beaker->cMt, "O2"), 250 * 0.001429, 1e-12);
    beaker->cClear();
    step(3);
    EXPECT_TRUE(beaker->cMt->cG().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldVesselTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Lidded" : "Pouring"; });

// Potassium in water makes hydrogen; with the lid on nothing leaves, with it off the vessel
// spills its top layer.
class LidTest : public DeviceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LidTest, LidKeepsTheGasMadeInside) {
    const bool lid = GetParam();
    auto beaker = containerOf("Beaker1", "N2");
    beaker->cLid = lid;
    beaker->cMt->cAddSub(matter("H2O", 50), 1);
    beaker->cMt->cAddSub(matter("K", 2), 1);
    step();
    const double nitrogen = massOf(*beaker->cMt, "N2");
    step(5);
    const double early = beaker->cMt->cGetTotalVol();
    step(10);
    const double potassiumUsed = 2 - massOf(*beaker->cMt, "K");
    ASSERT_GT(potassiumUsed, 0) << "the reaction ran";
    const double hydrogenMade = potassiumUsed / 39.1 / 2 * 2.02;
    if (lid) {
        EXPECT_NEAR(massOf(*beaker->cMt, "N2"), nitrogen, 1e-12);
        EXPECT_NEAR(massOf(*beaker->cMt, "H2"), hydrogenMade, 1e-9);
        EXPECT_GT(beaker->cMt->cGetTotalVol(), early);
        EXPECT_GT(beaker->cMt->cGetTotalVol(), 260);
    } else {
        EXPECT_LT(massOf(*beaker->cMt, "N2"), nitrogen);
        EXPECT_LT(massOf(*beaker->cMt, "H2"), hydrogenMade);
        EXPECT_LE(beaker->cMt->cGetTotalVol(), 260 + 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LidTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Lidded" : "Open"; });

// ---------------------------------------------------------------------------------------------
// Temperature limit and cooling.

struct LimitCase {
    const char* label;
    const char* type;
    double temp;
    bool bursts;
};

class TemperatureLimitTest : public DeviceTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TemperatureLimitTest, HotterThanTheLimitOnceIsEnough) {
    const auto& c = GetParam();
    auto d = containerOf(c.type, "N2");
    auto hot = matter("MgO", 5, c.temp);
    d->cMt->cAddSub(hot, 1);
    step();
    EXPECT_EQ(d->cMt->cIsExp, c.bursts);
    hot->cTemp = 25;
    step(2);
    EXPECT_EQ(d->cMt->cIsExp, c.bursts) << "the flag is never cleared";
}

INSTANTIATE_TEST_SUITE_P(Cases, TemperatureLimitTest,
                         ::testing::Values(LimitCase{"BeakerBelow", "Beaker1", 899, false},
                                           LimitCase{"BeakerAbove", "Beaker1", 901, true},
                                           LimitCase{"FlaskAt901", "Boiler", 901, false},
                                           LimitCase{"FlaskAbove", "Boiler", 1601, true},
                                           LimitCase{"FunnelAbove", "Funnel", 401, true},
                                           LimitCase{"DishAt1601", "Bowl", 1601, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Evaporation holds a vapour at its boiling point however cool its liquid is: at that point
// it does not count as heating the glass, nor does a trace under a milligram; a gas hotter
// than its boiling point does.
TEST_F(DeviceTest, AVapourAtItsBoilingPointLeavesTheGlassWholeAndAHotGasBurstsIt) {
    struct Case {
        const char* key;
        double mass, temp;
        bool bursts;
    };
    for (const Case& c : {Case{"Zn", 0.01, 907, false}, Case{"He", 0.0009, 950, false},
                          Case{"He", 0.01, 950, true}}) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.mass);
        auto tube = containerOf("TT", "N2");
        auto gas = matter(c.key, c.mass, c.temp + 1);
        ASSERT_EQ(gas->cState, 3);
        gas->cTemp = c.temp; // zinc vapour at its boiling point, helium far above its own
        tube->cMt->cAddSub(gas, 0);
        step();
        EXPECT_EQ(tube->cMt->cIsExp, c.bursts);
    }
}

TEST_F(DeviceTest, BottomLayerIsNotCooledDirectly) {
    auto beaker = containerOf("Beaker1", "N2");
    auto iron = matter("Fe", 10, 450);
    beaker->cMt->cAddSub(iron, 1);
    step();
    ASSERT_EQ(iron->cDepth, beaker->cMt->cGetMaxDepth());
    ASSERT_EQ(iron->cTemp, 450);
    step();
    // Only the exchange with the gas above: 0.001 x 425 of energy.
    EXPECT_NEAR(iron->cTemp, 450 - 1000 * 0.425 / (10 * 440.49), 1e-9);
}

// Hot nitrogen alone in a beaker is a single layer and is not cooled; above a solid it is the
// top layer and is driven toward the room.
class CoolingTest : public DeviceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CoolingTest, UpperLayersCoolTowardTheRoom) {
    const bool solidBelow = GetParam();
    auto beaker = containerOf("Beaker1", "N2");
    if (solidBelow) beaker->cMt->cAddSub(matter("MgO", 10), 1);
    step();
    cMatter* gas = findIn(*beaker->cMt, "N2");
    ASSERT_TRUE(gas);
    gas->cTemp = 200;
    step();
    if (!solidBelow) {
        EXPECT_EQ(gas->cTemp, 200);
        return;
    }
    // Exchange with the solid (0.001 x 175) and cooling (0.1 x 175, 1 % for a gas) each take
    // about 0.168 °C from nitrogen of less than 1 g.
    const double exchange = 1000 * 0.175 / 1040;
    const double cooling = 1000 * 0.1 * (200 - exchange - 25) * 0.01 / 1040;
    EXPECT_NEAR(gas->cTemp, 200 - exchange - cooling, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoolingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OverSolid" : "Alone"; });

// ---------------------------------------------------------------------------------------------
// Links.

TEST_F(DeviceTest, LinksKeepTheirOrder) {
    auto a = container("Beaker1");
    auto b = container("Beaker2");
    auto c = container("TT");
    TestView viewB(b.get()), viewC(c.get());
    EXPECT_EQ(a->cLink(b), 0u);
    EXPECT_EQ(a->cLink(c), 1u);
    EXPECT_TRUE(a->cHasLink(viewB));
    EXPECT_TRUE(a->cHasLink(viewC));
    a->cDisLink(0);
    ASSERT_EQ(a->cLinkTo.size(), 1u);
    EXPECT_EQ(a->cLinkTo[0].lock(), c);
    EXPECT_FALSE(a->cHasLink(viewB));
    EXPECT_TRUE(a->cHasLink(viewC));
}

struct TransferCase {
    const char* label;
    double extra;      // mL of nitrogen added to the 100 mL producer
    const char* other; // the linked vessel, holding its own air
    double fraction;   // of the producer's top layer passed on, 0 for none
};

class TransferTest : public DeviceTest, public ::testing::WithParamInterface<TransferCase> {};

// Gas moves only while the producer is over-full and holds more than 20 mL above the other.
TEST_P(TransferTest, PassesGasOnlyWhenOverFullAndAhead) {
    const auto& c = GetParam();
    auto producer = container("Beaker2");
    auto other = container(c.other);
    step();
    producer->cLink(other);
    other->cLink(producer);
    addGas(*producer, "N2", c.extra);

    cMatter* ownO2 = findIn(*producer->cMt, "O2");
    cMatter* otherO2 = findIn(*other->cMt, "O2");
    ASSERT_TRUE(ownO2 && otherO2);
    const double ownBefore = ownO2->cMass, otherBefore = otherO2->cMass;
    producer->cMt->cExist();
    ASSERT_NEAR(producer->cMt->cGetTotalVol(), 100 + c.extra, 1e-9);
    producer->cExist();

    EXPECT_NEAR(ownBefore - ownO2->cMass, c.fraction * ownBefore, 1e-12);
    EXPECT_NEAR(otherO2->cMass - otherBefore, c.fraction * ownBefore, 1e-12);
    double queuedN2 = 0;
    for (const auto& [position, m] : other->cMt->cAddSubList) {
        EXPECT_EQ(position, 1);
        if (m->cName == "N2") queuedN2 += m->cMass;
    }
    EXPECT_NEAR(queuedN2, c.fraction * c.extra * 0.001145, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferTest,
    ::testing::Values(
        // 105 mL: not over 100 + 10.
        TransferCase{"NotOverFull", 5, "TT", 0},
        // 115 mL against 100: over-full, but not 20 mL ahead.
        TransferCase{"NotFarEnoughAhead", 15, "Beaker2", 0},
        // 125 against 100: A = (100 + 125) / 2 - 100 = 12.5, f = 1 - 12.5 / 25.
        TransferCase{"Ahead", 25, "Beaker2", 0.5},
        // 115 against 50: f = 1 - (82.5 - 100) / 15 > 1, so all of it.
        TransferCase{"FarAhead", 15, "TT", 1}),
    [](const auto& info) { return std::string(info.param.label); });

// Vessels linked before their first step, as a reopened lab's are, keep the gas each held:
// the one that had not stepped yet counted as empty, and took all of the other's.
TEST_F(DeviceTest, VesselsLinkedBeforeTheyStepKeepTheirGas) {
    // Both over-full, neither 20 mL ahead of the other: at rest.
    auto flask = containerOf("Beaker2", "O2");
    addGas(*flask, "O2", 30);
    auto tube = containerOf("TT", "N2");
    addGas(*tube, "N2", 70);
    flask->cLid = tube->cLid = true;
    flask->cLink(tube);
    tube->cLink(flask);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_NEAR(volOf(*flask->cMt, "O2"), 130, 1);
    EXPECT_NEAR(volOf(*tube->cMt, "N2"), 120, 1);
    EXPECT_EQ(volOf(*flask->cMt, "N2") + volOf(*tube->cMt, "O2"), 0);
}

// Gas joining a gas of its name takes the mass-weighted mean temperature.
class MixedGasTest : public DeviceTest, public ::testing::WithParamInterface<double> {};

TEST_P(MixedGasTest, JoinedGasTakesTheWeightedMeanTemperature) {
    const double pushedTemp = GetParam();
    auto producer = container("Beaker2");
    auto other = container("Beaker2");
    step();
    producer->cLink(other);
    other->cLink(producer);
    cMatter* hot = findIn(*producer->cMt, "O2");
    cMatter* target = findIn(*other->cMt, "O2");
    ASSERT_TRUE(hot && target);
    hot->cTemp = pushedTemp;
    addGas(*producer, "N2", 25);
    const double m1 = target->cMass;

    producer->cMt->cExist();
    const double t2 = hot->cTemp;
    producer->cExist();
    // Half of the producer's oxygen (as much as the other holds already) moves across.
    const double m2 = target->cMass - m1;
    ASSERT_NEAR(m2, m1 / 2, 1e-9);
    EXPECT_NEAR(target->cTemp, (m1 * 25 + m2 * t2) / (m1 + m2), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Temps, MixedGasTest, ::testing::Values(85.0, -35.0),
                         [](const auto& info) { return info.param > 0 ? "Hotter" : "Colder"; });

TEST_F(DeviceTest, PassedGasDoesNotJoinADissolvedRecord) {
    domain.sAtm = {"O2"};
    auto producer = container("Beaker1");
    auto other = containerOf("TT", "N2");
    auto water = matter("H2O", 5);
    auto dissolved = matter("O2", 0.05);
    dissolved->cFlowSolu(true);
    other->cMt->cAddSub(water, 1);
    other->cMt->cAddSub(dissolved, 1);
    step();
    ASSERT_EQ(dissolved->cState, kSolution);
    ASSERT_TRUE(findIn(*other->cMt, "O2", kSolution));
    producer->cLink(other);
    other->cLink(producer);
    addGas(*producer, "N2", 100);
    const double oxygen = massOf(*producer->cMt, "O2");

    producer->cMt->cExist();
    producer->cExist();
    EXPECT_NEAR(dissolved->cMass, 0.05, 1e-12);
    double queuedO2 = 0;
    for (const auto& [position, m] : other->cMt->cAddSubList)
        if (m->cName == "O2" && m->cState == kGas) queuedO2 += m->cMass;
    EXPECT_NEAR(queuedO2, oxygen, 1e-12) << "a new oxygen gas record takes it all";
}

// A linked vessel over-full with water sends gas only: the water taken off its top leaves.
TEST_F(DeviceTest, OnlyGasPassesThroughTheTube) {
    auto producer = container("Beaker1");
    auto other = container("Beaker1");
    step();
    producer->cLink(other);
    other->cLink(producer);
    producer->cClear();
    auto water = matter("H2O", 280);
    producer->cMt->cAddSub(water, 1);
    producer->cMt->cExist();
    const double otherBefore = massOf(*other->cMt, "O2");
    producer->cExist();
    // Over-full with water alone, it would push half its top layer (A = (250 + 280) / 2 -
    // 250 = 15, f = 1 - 15 / 30) through the tube; a tube carries gas alone, so the water
    // stays and nothing arrives.
    EXPECT_NEAR(water->cMass, 280, 1e-9);
    EXPECT_TRUE(other->cMt->cAddSubList.empty());
    EXPECT_NEAR(massOf(*other->cMt, "O2"), otherBefore, 1e-12);
    EXPECT_DOUBLE_EQ(massOf(*other->cMt, "H2O"), 0);
}

class LinkedAirTest : public DeviceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkedAirTest, LinkedVesselTakesInNoAir) {
    const bool linked = GetParam();
    auto a = container("Beaker1");
    auto b = container("Beaker1");
    if (linked) {
        a->cLink(b);
        b->cLink(a);
    }
    step();
    a->cClear();
    step(3);
    if (linked) {
        EXPECT_TRUE(a->cMt->cG().empty());
    } else {
        EXPECT_NEAR(a->cMt->cGetTotalVol(), 250, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedAirTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Linked" : "Free"; });

TEST_F(DeviceTest, DeadVesselStopsItsContents) {
    auto beaker = container("Beaker1");
    step();
    const long time = beaker->cMt->cTime;
    beaker->cLife = false;
    step(3);
    EXPECT_FALSE(beaker->cMt->cLife);
    EXPECT_LE(beaker->cMt->cTime, time + 1);
}
