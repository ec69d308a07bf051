// One matter: its state at creation, the flows of mass, volume and energy, phase changes,
// evaporation, its life check and its own step inside a container.
#include "tests/fixtures/ModelFixture.h"

#include <string>
#include <vector>

namespace {

// Adds two ways of looking at the model from outside a record: whether the registry still holds
// it, and how much of a substance a container holds in total. Both only read, so a test may call
// them between steps without disturbing the run.
class MatterTest : public ModelFixture {
  protected:
    bool registered(const cMatter& m) const {
        // An entry whose pointer is null counts as not registered, so the check holds whether a
        // dead record's key is erased or merely emptied.
        auto it = domain.cCore.find(m.registryKey());
        return it != domain.cCore.end() && it->second != nullptr;
    }

    // Mass of a substance in the stack and in the queue of the contents.
    static double massOf(const cGroup& g, const std::string& key) {
        // Matter that has just changed phase waits in cAddSubList until the next step, so a sum
        // over the stack alone would seem to lose mass. Dead records are skipped in the stack,
        // where they can linger for a step after dying.
        double mass = 0;
        for (const auto& m : g.cStack)
            if (m->cName == key && m->cLife) mass += m->cMass;
        for (const auto& [position, m] : g.cAddSubList)
            if (m->cName == key) mass += m->cMass;
        return mass;
    }
};

} // namespace

// ---- Creation ---------------------------------------------------------------------------

TEST_F(MatterTest, TemperatureGivesTheStateAtCreation) {
    // The expected density also fixes the volume, as every case uses 4 g: steam at 0.001 g/mL must
    // fill 4 / 0.001 = 4000 mL. For a new record the state and the pure state cStateInit must
    // agree, because nothing is dissolved yet.
    struct Case {
        const char* key;
        double temp;
        int state;
        double density;
    };
    const Case cases[] = {
        {"H2O", 25, 2, 1},      {"H2O", 120, 3, 0.001}, {"H2O", -5, 1, 0.917},
        {"H2O", 0, 1, 0.917}, // exactly on the melting point: solid
        {"H2O", 100, 2, 1},   // exactly on the boiling point: liquid
        {"Fe", 1538, 1, 7.874}, {"K", 759, 2, 0.828},   {"K", 800, 3, 0.08},
        {"HCl", -150, 1, 1.5},  {"NaOH", 500, 2, 1.1},  {"Fe", 3000, 3, 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.temp));
        auto m = matter(c.key, 4, c.temp);
        EXPECT_EQ(m->cState, c.state);
        EXPECT_EQ(m->cStateInit, c.state);
        EXPECT_DOUBLE_EQ(m->cDensity, c.density);
        EXPECT_DOUBLE_EQ(m->cVol, 4 / c.density);
        EXPECT_TRUE(m->cLife);
        EXPECT_FALSE(m->cIsSolu);
        EXPECT_FALSE(m->cNew);
    }
}

// A value exactly on a transition point belongs to the lower state, and colour and density must be
// taken from that same state. A different comparison in one of the lookups would give solid
// mercury the liquid's colour.
TEST_F(MatterTest, OnTheTransitionPointItTakesThatStatesColour) {
    // Hg has a colour of its own only as a solid.
    auto frozen = matter("Hg", 1, -38.83);
    EXPECT_EQ(frozen->cState, 1);
    EXPECT_EQ(frozen->cColor, 12106944);
    EXPECT_DOUBLE_EQ(frozen->cDensity, 14.18);
    auto boiling = matter("Hg", 1, 356.73);
    EXPECT_EQ(boiling->cState, 2);
    EXPECT_EQ(boiling->cColor, 13224909);
    EXPECT_DOUBLE_EQ(boiling->cDensity, 13.534);
}

TEST_F(MatterTest, IdentityIsSubstanceAndState) {
    EXPECT_EQ(matter("H2O", 1, 25)->cAllReturn(), "H2O_2");
    EXPECT_EQ(matter("H2O", 1, 150)->cAllReturn(), "H2O_3");
    auto salt = matter("NaCl", 1);
    EXPECT_EQ(salt->cAllReturn(), "NaCl_1");
    // Dissolving alone changes the identity from _1 to _4, so dissolved and solid salt count as
    // different things although the substance is the same.
    salt->cFlowSolu(true);
    EXPECT_EQ(salt->cAllReturn(), "NaCl_4");
}

// ---- cFlow ------------------------------------------------------------------------------

TEST_F(MatterTest, FlowOfMassAndVolume) {
    struct Case {
        const char* what;
        const char* key;
        double mass;
        double amount;
        FlowField field;
        double expected;
    };
    // The sign differs by field: a positive cMass amount adds millimoles, a positive cVol amount
    // takes millilitres away. 100 mmol of NaCl is 100 * 58.44 / 1000 = 5.844 g, giving 15.844 from
    // 10 g. Taking out by mass may leave a negative mass (1 - 5.844 = -4.844), while taking out by
    // volume stops at 0. cVoltoMass replaces the mass instead of adding to it: 2 mL * 2.165 = 4.33
    // g.
    const Case cases[] = {
        {"millimoles in", "NaCl", 10, 100, FlowField::cMass, 15.844},
        {"millimoles out past zero", "NaCl", 1, -100, FlowField::cMass, -4.844},
        {"volume out", "H2O", 10, 4, FlowField::cVol, 6},
        {"more volume out than held", "H2O", 10, 20, FlowField::cVol, 0},
        {"volume out of a solid", "NaCl", 10, 2, FlowField::cVol, 10 - 2 * 2.165},
        {"mass from volume", "NaCl", 10, 2, FlowField::cVoltoMass, 4.33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = matter(c.key, c.mass);
        m->cFlow(c.amount, c.field);
        EXPECT_NEAR(m->cMass, c.expected, 1e-9);
        // The volume must follow the mass after every kind of flow, even where the mass has gone
        // negative.
        EXPECT_NEAR(m->cVol, c.expected / m->cDensity, 1e-9);
    }
}

TEST_F(MatterTest, EnergyRaisesTheTemperatureByMassAndHeatCapacity) {
    struct Case {
        const char* key;
        double mass;
        double energy;
        double rise;
    };
    // The rise is energy / (mass * heat capacity), with the mass taken as at least 1 g: 41.2 J
    // into 10 g of water is 41.2 / (10 * 4.12) = 1 K, and 1.29 J into 0.05 g of gold is 1.29 / (1
    // * 0.129) = 10 K.
    const Case cases[] = {
        {"H2O", 10, 41.2, 1},   {"H2O", 10, -82.4, -2},
        {"Fe", 2, 0.88098, 1},  {"Fe", 0.4, 0.44049, 1}, // below 1 g the formula uses 1 g
        {"Au", 0.05, 1.29, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.mass));
        auto m = matter(c.key, c.mass, 25);
        m->cFlow(c.energy, FlowField::cEng);
        EXPECT_NEAR(m->cTemp, 25 + c.rise, 1e-9);
        // cPower keeps the energy of the flow just made, sign included; the phase change in the
        // next step reads it.
        EXPECT_DOUBLE_EQ(m->cPower, c.energy);
        EXPECT_DOUBLE_EQ(m->cMass, c.mass); // not in a container: nothing evaporates
    }
}

// After cDie the mass stays at zero whatever is poured in, while temperature and state keep their
// last values. Each kind of flow is tried, because one that still worked would leave a dead record
// holding mass.
TEST_F(MatterTest, ADeadMatterTakesNoFlow) {
    auto m = matter("H2O", 10);
    m->cDie();
    EXPECT_FALSE(m->cLife);
    EXPECT_DOUBLE_EQ(m->cMass, 0);
    m->cFlow(100, FlowField::cMass);
    m->cFlow(5, FlowField::cVoltoMass);
    m->cFlow(41.2, FlowField::cEng);
    m->cFlowSolu(true);
    EXPECT_DOUBLE_EQ(m->cMass, 0);
    EXPECT_DOUBLE_EQ(m->cVol, 0);
    EXPECT_DOUBLE_EQ(m->cTemp, 25);
    EXPECT_EQ(m->cState, 2);
    EXPECT_FALSE(m->cLife);
}

TEST_F(MatterTest, DissolvingChangesTheStateButNotThePureState) {
    auto salt = matter("NaCl", 2.2);
    salt->cFlowSolu(true);
    EXPECT_TRUE(salt->cIsSolu);
    EXPECT_EQ(salt->cState, 4);
    EXPECT_EQ(salt->cStateInit, 1);
    // The dissolved state has a density of its own, so the volume is worked out again: 2.2 g / 1.1
    // = 2 mL. cStateInit still says solid, which is what the salt would be out of solution.
    EXPECT_DOUBLE_EQ(salt->cDensity, 1.1);
    EXPECT_DOUBLE_EQ(salt->cVol, 2);

    auto acid = matter("H2SO4", 1.7);
    acid->cFlowSolu(true);
    EXPECT_EQ(acid->cState, 4);
    EXPECT_EQ(acid->cStateInit, 2);

    // Out of solution at a new temperature it takes the state that temperature gives.
    salt->cTemp = 900;
    // Writing cTemp directly does not touch the state. It is worked out here, on leaving the
    // solution, so the salt comes out as a melt and not as the solid that went in.
    salt->cFlowSolu(false);
    EXPECT_FALSE(salt->cIsSolu);
    EXPECT_EQ(salt->cState, 2);
    EXPECT_EQ(salt->cStateInit, 2);
    EXPECT_DOUBLE_EQ(salt->cDensity, 1.097);
}

// ---- cPreFlow ---------------------------------------------------------------------------

TEST_F(MatterTest, ExchangedEnergyStopsAtTheBalance) {
    // 10 g of water exchanging with 1000 g of water; the guard lets through what keeps the
    // small one short of the common temperature.
    const double c1 = 10 * 4120.0, c2 = 1000 * 4120.0;
    // Heat capacities here are in mJ/K, hence the factor 1000 between them and joules: 1 J warms
    // the 10 g by 1000 / 41200, about 0.0243 K.
    const double step = 1000.0 / c1; // the rise from 1 J
    // The energy that brings two bodies to a common temperature is the difference times c1 * c2 /
    // (c1 + c2). From 20 beside 80 °C that is about 2447.5 J, which takes the small body to about
    // 79.41 °C, a little short of 80 because the large one would cool meanwhile.
    auto settledAt = [&](double self, double other) {
        const double balance = (other - self) / 1000 * c1 * c2 / (c1 + c2);
        return self + 1000 * balance / c1;
    };
    struct Case {
        const char* what;
        double self, other, amount, speed, expected, eva;
        double otherMass = 1000;
    };
    // Speed enters the temperature once but cEva twice: 1 J at speed 2 warms by two steps and
    // leaves cEva at 4, at speed 0.5 by half a step and leaves 0.25. cEva also holds the amount
    // asked for, 5000, even where the balance cuts the flow short.
    const Case cases[] = {
        {"small inflow", 20, 80, 1, 1, 20 + step, 1},
        {"small outflow", 80, 20, -1, 1, 80 - step, -1},
        {"inflow past the balance", 20, 80, 5000, 1, settledAt(20, 80), 5000},
        {"outflow past the balance", 80, 20, -5000, 1, settledAt(80, 20), -5000},
        {"scaled by speed", 20, 80, 1, 2, 20 + 2 * step, 4},
        {"half speed", 20, 80, 1, 0.5, 20 + 0.5 * step, 0.25},
        // The guard moves the other by the same energy: equal bodies never pass each other.
        {"beside an equal body", 20, 80, 5000, 1, 20 + 5000 * step, 5000, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        domain.cSpeed = c.speed;
        auto small = matter("H2O", 10, c.self);
        auto large = matter("H2O", c.otherMass, c.other);
        small->cPreFlow(c.amount, *large);
        EXPECT_NEAR(small->cTemp, c.expected, 1e-9);
        EXPECT_DOUBLE_EQ(small->cEva, c.eva);
        // The call moves only the record it is made on. The partner serves as a reference for the
        // guard and keeps its temperature.
        EXPECT_DOUBLE_EQ(large->cTemp, c.other);
    }
}

TEST_F(MatterTest, NoEnergyIsExchangedAtSpeedZero) {
    struct Case {
        double self, other;
    };
    // The pair at equal temperatures makes both the amount and the difference zero, so a division
    // by either would give NaN, which fails the comparison below.
    const Case cases[] = {{20, 80}, {80, 20}, {20, 20}};
    domain.cSpeed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.self) + " beside " + std::to_string(c.other));
        auto gold = matter("Au", 19.3, c.self);
        auto water = matter("H2O", 10, c.other);
        gold->cPreFlow(0.001 * (c.other - c.self), *water);
        EXPECT_DOUBLE_EQ(gold->cTemp, c.self);
    }
}

TEST_F(MatterTest, ExchangeGuardUsesTheRealSmallMassWithAFloor) {
    // 0.4 g of iron beside a large warm body. The guard reckons with 0.4 g, the temperature
    // change with 1 g.
    const double hc = 440.49;
    // The balance is reckoned with the given mass, but the rise with 1 g, as cFlow does. For 0.4 g
    // the balance is about 10.57 J and the result about 44 °C, well short of the 80 °C beside it;
    // for 0.1 g it is about 2.64 J and 26 °C.
    auto capped = [&](double mass) {
        const double c1 = mass * hc, c2 = 1000 * 4120.0;
        const double balance = 60.0 / 1000 * c1 * c2 / (c1 + c2);
        return 20 + 1000 * balance / (1 * hc);
    };
    struct Case {
        double mass;
        double amount;
        double expected;
    };
    // By its real heat capacity 0.4 g would reach 20 + 45.4 = 65.4 °C with 8 J, below 80, so all 8
    // J flow. With 12 J it would reach 88.1 °C, so the balance takes over.
    const Case cases[] = {
        {0.4, 8, 20 + 1000 * 8 / hc}, // 0.4 g cannot pass 80 °C with 8 J: flows as given
        {0.4, 12, capped(0.4)},       // with 12 J it could: the balance flows instead
        {0.05, 5, capped(0.1)},       // the guard never reckons with less than 0.1 g
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mass) + " g, " + std::to_string(c.amount));
        auto iron = matter("Fe", c.mass, 20);
        auto water = matter("H2O", 1000, 80);
        iron->cPreFlow(c.amount, *water);
        EXPECT_NEAR(iron->cTemp, c.expected, 1e-9);
    }
}

TEST_F(MatterTest, HeatingApproachesTheTargetWithoutPassingIt) {
    struct Case {
        const char* what;
        const char* key;
        double mass;
        double temp;
        double amount;
        double target;
        double speed;
        double expected;
        double eva;
    };
    // Heat capacity of oxygen is 918 mJ/(g K), so the single joule that gets in warms the gram by
    // about 1.089 K. cEva records this reduced joule, not the 100 offered.
    const double gasRise = 1000 * 1 / 918.0; // 1 % of 100 J into 1 g of oxygen
    // In the light case the target of 26.5 tells the two ways of reckoning apart: 4.12 J warms 1 g
    // by 1 K to 26, whereas the true 0.5 g would rise by 2 K and stop at 26.5. Unlike the exchange
    // between two records, speed enters cEva once here: 20.6 * 2 = 41.2.
    const Case cases[] = {
        {"liquid below the target", "H2O", 10, 25, 41.2, 100, 1, 26, 41.2},
        {"liquid reaching the target", "H2O", 10, 99, 1000, 100, 1, 100, 1000},
        {"cooling", "H2O", 10, 50, -41.2, 20, 1, 49, -41.2},
        {"cooling onto the target", "H2O", 10, 50, -2000, 20, 1, 20, -2000},
        {"a gas takes 1 %", "O2", 1, 25, 100, 1000, 1, 25 + gasRise, 1},
        {"below 1 g counts as 1 g", "H2O", 0.5, 25, 4.12, 26.5, 1, 26, 4.12},
        {"scaled by speed", "H2O", 10, 25, 20.6, 100, 2, 26, 41.2},
        {"speed 0 below the target", "H2O", 10, 25, 30, 60, 0, 60, 0},
        {"speed 0 above the target", "H2O", 10, 70, -30, 60, 0, 70, 0},
        {"speed 0 on the target", "H2O", 10, 60, 0, 60, 0, 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        domain.cSpeed = c.speed;
        auto m = matter(c.key, c.mass, c.temp);
        m->cPower = 7;
        m->cPreFlow(c.amount, c.target);
        EXPECT_NEAR(m->cTemp, c.expected, 1e-9);
        EXPECT_NEAR(m->cEva, c.eva, 1e-12);
    }
}

// 1000 J would take the water to about 123 °C, so the temperature is set to the target and cPower
// keeps its earlier 7. The second call stays short of its target, so its 10 J are recorded as an
// ordinary inflow. Code that reads cPower after a heating must allow for the older value.
TEST_F(MatterTest, HeatingThatReachesTheTargetLeavesTheLastInflow) {
    auto m = matter("H2O", 10, 99);
    m->cPower = 7;
    m->cPreFlow(1000, 100.0);
    EXPECT_DOUBLE_EQ(m->cTemp, 100);
    EXPECT_DOUBLE_EQ(m->cPower, 7);
    m->cPreFlow(10, 200.0);
    EXPECT_DOUBLE_EQ(m->cPower, 10);
}

// ---- Phase change -----------------------------------------------------------------------

TEST_F(MatterTest, CrossingATransitionPointTurnsMatterAtItsLatentHeat) {
    // 10 g of water (4.12 J/K a gram) set 5 K past a point holds 206 J beyond it.
    constexpr double kBeyond = 5 * 10 * 4.12;
    struct Case {
        const char* what;
        std::vector<const char*> above; // gases kept above the subject, at the new temperature
        std::vector<const char*> below;
        double madeAt, setTo;
        int position, newState;
        double moved, heldAt, madeTemp;
    };
    // The heat beyond the point, divided by the latent heat, gives the mass that turns: 206 / 334
    // is about 0.617 g melted, 206 / 2257 about 0.091 g boiled. Ice set to 105 °C counts only the
    // 5 K beyond 100 but pays for both changes, 206 / 2591 or about 0.080 g. Steam from water at
    // index 2 is queued at 1, between the two gases, and not directly above the water.
    const Case cases[] = {
        {"ice melting on top", {}, {}, -5, 5, 0, 2, kBeyond / 334, 0, 0},
        {"ice turning straight to steam", {}, {}, -5, 105, 0, 3, kBeyond / (334 + 2257), 100, 100},
        {"water boiling", {"He", "F2"}, {"Au"}, 25, 105, 1, 3, kBeyond / 2257, 100, 100},
        {"water freezing", {"He", "F2"}, {"Au"}, 25, -5, 2, 1, kBeyond / 334, 0, 0},
        {"steam condensing", {"He"}, {"F2"}, 150, 95, 1, 2, kBeyond / 2257, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = contents(std::string("g-") + c.what);
        int n = 0;
        for (const char* key : c.above) g->cAddSub(matter(key, 0.01, c.setTo), n++);
        auto subject = matter("H2O", 10, c.madeAt);
        g->cAddSub(subject, n++);
        for (const char* key : c.below) g->cAddSub(matter(key, 19.3, c.setTo), n++);
        // This first step moves the queued records into the stack and gives them their index in
        // cNumber. Without it the queue would not be empty before the change under test.
        g->cExist();
        ASSERT_EQ(g->cStack.size(), static_cast<size_t>(n));
        ASSERT_EQ(subject->cNumber, static_cast<int>(c.above.size()));
        const int stateBefore = subject->cState;

        // The temperature is set behind the model's back, so state and temperature disagree until
        // the next step settles them. cFlow would also record an inflow, which would alter the
        // amount that turns.
        subject->cTemp = c.setTo;
        g->cExist();
        EXPECT_NEAR(subject->cMass, 10 - c.moved, 1e-9);
        EXPECT_DOUBLE_EQ(subject->cTemp, c.heldAt);
        // Only the part that turned gets the new state. The rest stays as it was, held exactly on
        // the transition point.
        EXPECT_EQ(subject->cState, stateBefore);
        ASSERT_EQ(g->cAddSubList.size(), 1u);
        // The pair is copied, not bound by reference: the next step empties the queue, and made is
        // still needed to find the record in the stack.
        const auto [position, made] = g->cAddSubList.front();
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(made->cName, "H2O");
        EXPECT_NEAR(made->cMass, c.moved, 1e-9);
        EXPECT_NEAR(made->cTemp, c.madeTemp, 1e-9);
        EXPECT_EQ(made->cState, c.newState);

        // The new record enters the stack; no mass is lost.
        g->cExist();
        EXPECT_TRUE(g->cAddSubList.empty());
        EXPECT_NEAR(massOf(*g, "H2O"), 10, 1e-9);
        bool inStack = false;
        for (const auto& m : g->cStack) inStack = inStack || m == made;
        EXPECT_TRUE(inStack);
    }
}

TEST_F(MatterTest, ARecordUnderAGramTurnsByAllThatItsInflowGaveOrTook) {
    // cFlow warms or cools half a gram as a gram; the phase change still spends the whole
    // inflow. Half a gram of water holds 2.06 J/K.
    struct Case {
        const char* what;
        double madeAt, setTo, inflow; // °C, °C, J
        double beyond;                // J past the point once the inflow is counted
    };
    // The first case, traced: -41.2 J cools half a gram, counted as a gram, by 10 K from 5 to -5
    // °C. Its own mass gave up only 10.3 J above zero, so 41.2 - 10.3 = 30.9 J are left to freeze
    // 30.9 / 334, about 0.0925 g. Reckoning from the temperature alone would find 10.3 J and lose
    // the rest of the energy.
    const Case cases[] = {
        {"water cooled past freezing", 5, 5, -41.2, 41.2 - 5 * 2.06},
        {"ice warmed past melting", -5, -5, 41.2, 41.2 - 5 * 2.06},
        {"melting ice that lost a little", -5, 5, -2, 5 * 2.06 - 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto subject = matter("H2O", 0.5, c.madeAt);
        auto g = settled({subject});
        // The temperature must be set before the flow, since cFlow adds to it and leaves the
        // inflow that the step then spends.
        subject->cTemp = c.setTo;
        subject->cFlow(c.inflow, FlowField::cEng);
        g->cExist();
        ASSERT_EQ(g->cAddSubList.size(), 1u);
        EXPECT_NEAR(g->cAddSubList.front().second->cMass, c.beyond / 334, 1e-12);
        EXPECT_NEAR(subject->cMass, 0.5 - c.beyond / 334, 1e-12);
        EXPECT_DOUBLE_EQ(subject->cTemp, 0);
    }
}

TEST_F(MatterTest, ARecordThatTurnsWhollyTakesTheNewStateItself) {
    // The heat held beyond the point turns the whole record and the rest warms it: 10 g of
    // ice set to 90 °C hold 3708 J beyond 0 °C, 3340 J of which melt it. Half a gram of
    // water set to 958 °C (as a dissolving heat leaves it) holds 1767.5 J beyond 100 °C by
    // its own mass, not as a gram: 1128.5 J boil it.
    struct Case {
        const char* what;
        double mass, madeAt, setTo;
        int newState;
        double latent, point, density; // J/g, °C, g/mL of the new state
    };
    const Case cases[] = {{"ice melting", 10, -5, 90, 2, 334, 0, 1},
                          {"light water boiling", 0.5, 25, 958, 3, 2257, 100, 0.001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto subject = matter("H2O", c.mass, c.madeAt);
        auto g = settled({subject});
        subject->cTemp = c.setTo;
        g->cExist();
        // A change of the whole record makes no second one: the same object switches state and
        // keeps its mass, so pointers to it stay valid.
        EXPECT_TRUE(g->cAddSubList.empty());
        EXPECT_EQ(subject->cState, c.newState);
        EXPECT_DOUBLE_EQ(subject->cMass, c.mass);
        const double perK = c.mass * 4.12; // J/K
        // What is left after the latent heat warms the new state. The ice ends at (3708 - 3340) /
        // 41.2, about 8.9 °C, and the light water at 100 + (1767.5 - 1128.5) / 2.06, about 410 °C.
        EXPECT_NEAR(subject->cTemp,
                    c.point + ((c.setTo - c.point) * perK - c.mass * c.latent) / perK, 1e-9);
        EXPECT_DOUBLE_EQ(subject->cDensity, c.density);
    }
}

TEST_F(MatterTest, LatentHeatsComeFromTheTableOrTheRules) {
    struct Case {
        const char* key;
        double fusion, vaporisation; // J/g
    };
    // Water has table values. For the metals the rule's molar entropy is multiplied by the point
    // in kelvin and divided by the molar mass: zinc gives 9.5 * 692.68 / 65.38, about 100.7 J/g
    // for melting.
    const Case cases[] = {
        {"H2O", 334, 2257},
        // Richards: 9.5 J/(mol K) at the melting point; Trouton: 88 J/(mol K) at the boiling.
        {"Zn", 9.5 * (419.53 + 273.15) / 65.38, 88 * (907 + 273.15) / 65.38},
        {"Fe", 9.5 * (1538 + 273.15) / 55.85, 88 * (2862 + 273.15) / 55.85},
    };
    for (const auto& c : cases) {
        auto m = matter(c.key, 1, 25);
        EXPECT_NEAR(m->latentHeat(1, 2), c.fusion, 1e-9) << c.key;
        EXPECT_NEAR(m->latentHeat(2, 3), c.vaporisation, 1e-9) << c.key;
        // Going from gas to solid crosses both points, so the two heats add up. The result is
        // positive in either direction; whether heat is taken or given is left to the caller.
        EXPECT_NEAR(m->latentHeat(3, 1), c.fusion + c.vaporisation, 1e-9) << c.key;
    }
}

TEST_F(MatterTest, MeltingFeedsTheSameLiquidRecordOnLaterSteps) {
    auto ice = matter("H2O", 10, -5);
    auto g = settled({ice});
    ice->cTemp = 5;
    g->cExist();
    ASSERT_EQ(g->cAddSubList.size(), 1u);
    // The pointer is taken while the record is still queued, so that the later checks can show it
    // is this very record that grows.
    auto liquid = g->cAddSubList.front().second;
    g->cExist();
    ASSERT_EQ(g->cStack.size(), 2u);
    const double melt = 5 * 10 * 4.12 / 334;
    EXPECT_NEAR(liquid->cMass, melt, 1e-9);

    ice->cTemp = 5; // the little heat the melt takes from it meanwhile is within 1e-4 g
    g->cExist();
    // With a liquid of the same substance already in the stack, the second melt of about 0.579 g
    // joins it. Otherwise every step of a long melting would add another record.
    EXPECT_TRUE(g->cAddSubList.empty());
    EXPECT_EQ(g->cStack.size(), 2u);
    const double more = 5 * (10 - melt) * 4.12 / 334;
    EXPECT_NEAR(liquid->cMass, melt + more, 1e-4);
    EXPECT_NEAR(ice->cMass, 10 - melt - more, 1e-4);
    EXPECT_DOUBLE_EQ(ice->cTemp, 0);
}

TEST_F(MatterTest, IceInItsWaterMeltsAndFreezesByContact) {
    // Warm water gives the ice its heat above 0 °C; ice colder than 0 °C freezes water on.
    struct Case {
        const char* what;
        double iceTemp, waterTemp;
        bool melts;
    };
    const Case cases[] = {{"warm water", 0, 40, true}, {"cold ice", -30, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto ice = matter("H2O", 20, -5);
        auto water = matter("H2O", 50, 25);
        auto g = laid({{ice, 0}, {water, 1}});
        // Both records are made well inside their states and only then set to the test
        // temperatures. At 0 °C exactly, water made afresh would be a solid.
        ice->cTemp = c.iceTemp;
        water->cTemp = c.waterTemp;
        // Ice is counted 334 J/g lower than water at the same temperature, so melting and freezing
        // leave the sum unchanged. Warm water starts at 8240 - 6680 = 1560 J, cold ice at -2472 -
        // 6680 = -9152 J.
        const auto energy = [&] {
            // J relative to water at 0 °C: sensible heat, less the latent heat of the ice.
            return (ice->cMass * ice->cTemp + water->cMass * water->cTemp) * 4.12 -
                   ice->cMass * 334;
        };
        const double before = energy();
        for (int i = 0; i < 50; ++i) g->cExist();
        // Comparing with the flag checks both directions at once: in the cold case the ice must
        // not shrink and the water must.
        EXPECT_EQ(ice->cMass < 20, c.melts);
        EXPECT_EQ(water->cMass < 50, !c.melts);
        EXPECT_NEAR(ice->cMass + water->cMass, 70, 1e-9);
        // The margin is 1 % plus 1 J, so that a start near zero would still leave some room for
        // the small exchanges over 50 steps.
        EXPECT_NEAR(energy(), before, 0.01 * std::abs(before) + 1);
    }
}

TEST_F(MatterTest, RecordsInTheirStateRangeDoNotChange) {
    // Warmer than its melting point, a melt made as liquid stays put, and so on.
    struct Case {
        double madeAt, setTo;
    };
    const Case cases[] = {{25, 50}, {25, 99}, {-5, -1}, {150, 300}};
    for (const auto& c : cases) {
        auto m = matter("H2O", 10, c.madeAt);
        auto g = settled({m});
        m->cTemp = c.setTo;
        // A left-over inflow by itself must move nothing in the step: neither a phase change nor
        // evaporation may follow from cPower while the temperature fits the state.
        m->cPower = 50;
        g->cExist();
        EXPECT_DOUBLE_EQ(m->cMass, 10) << c.madeAt << " -> " << c.setTo;
        EXPECT_DOUBLE_EQ(m->cTemp, c.setTo);
        EXPECT_TRUE(g->cAddSubList.empty());
    }
}

TEST_F(MatterTest, ADissolvedRecordNeverChangesState) {
    auto water = matter("H2O", 100, 25);
    auto salt = matter("NaCl", 5, 25);
    salt->cFlowSolu(true);
    auto g = settled({water, salt});
    salt->cTemp = 2000;
    salt->cPower = 50;
    g->cExist();
    EXPECT_EQ(salt->cState, 4);
    EXPECT_DOUBLE_EQ(salt->cMass, 5);
    // The hot salt may warm the water enough to queue some of it, so the test bars only NaCl from
    // the queue and does not ask for an empty one.
    for (const auto& [position, m] : g->cAddSubList) EXPECT_NE(m->cName, "NaCl");
}

// ---- Evaporation ------------------------------------------------------------------------

TEST_F(MatterTest, AWarmedLiquidEvaporatesWhatItsLatentHeatPays) {
    // Share 0.3 of the inflow at the boiling point, falling with the square of the distance.
    const auto evaporated = [](double temp, double inflow) {
        const double near = temp / 100;
        // Each gram that leaves must first be warmed to 100 °C and then vaporised. At 90 °C with
        // 41.2 J the share is 0.3 * 0.81 * 41.2, about 10 J, and the cost 2298.2 J/g, so about
        // 0.0044 g goes. At 25 °C with 0.1 J it would be some 7e-7 g, below the microgram limit.
        return 0.3 * near * near * inflow / (2257 + 4.12 * (100 - temp));
    };
    struct Case {
        double temp, inflow, moved;
    };
    const Case cases[] = {
        {25, 0.1, 0}, // under a microgram: nothing
        {25, -0.5, 0},
        {25, 41.2, evaporated(25, 41.2)},
        {90, 41.2, evaporated(90, 41.2)},
        {99, 100, evaporated(99, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inflow) + " at " + std::to_string(c.temp));
        auto water = matter("H2O", 10, c.temp);
        auto g = settled({water});
        // Evaporation happens inside cFlow. No step follows, so the phase change cannot mix in,
        // even at 99 °C where 100 J carries the water past its boiling point.
        water->cFlow(c.inflow, FlowField::cEng);
        EXPECT_NEAR(water->cMass, 10 - c.moved, 1e-12);
        // What did not evaporate warms what is left.
        const double paid = c.moved * (2257 + 4.12 * (100 - c.temp));
        // Energy must balance: the warming of the remaining mass plus the cost of the vapour
        // equals the inflow. Warming by the full inflow as well would count the evaporated share
        // twice.
        EXPECT_NEAR(water->cMass * 4.12 * (water->cTemp - c.temp) + paid, c.inflow, 1e-9);
        if (c.moved == 0) {
            EXPECT_TRUE(g->cAddSubList.empty());
            continue;
        }
        ASSERT_EQ(g->cAddSubList.size(), 1u);
        const auto& [position, vapour] = g->cAddSubList.front();
        EXPECT_EQ(position, water->cNumber);
        EXPECT_EQ(vapour->cName, "H2O");
        EXPECT_NEAR(vapour->cMass, c.moved, 1e-12);
        EXPECT_DOUBLE_EQ(vapour->cTemp, 100);
        EXPECT_EQ(vapour->cState, 3);
    }
}

TEST_F(MatterTest, ALiquidThatNeverBoilsNeverEvaporates) {
    auto melt = matter("CuNO32", 10, 150); // boiling point 99999: never
    auto g = settled({melt});
    melt->cFlow(500, FlowField::cEng);
    EXPECT_DOUBLE_EQ(melt->cMass, 10);
    EXPECT_TRUE(g->cAddSubList.empty());
}

TEST_F(MatterTest, EvaporationFeedsTheVapourAlreadyThere) {
    auto steam = matter("H2O", 1, 150);
    auto water = matter("H2O", 10, 90);
    auto g = settled({steam, water});
    water->cFlow(41.2, FlowField::cEng);
    EXPECT_TRUE(g->cAddSubList.empty());
    const double moved = 10 - water->cMass;
    EXPECT_GT(moved, 1e-4);
    EXPECT_NEAR(steam->cMass, 1 + moved, 1e-12);
    // The temperatures mix by mass, as both parts are the same substance: about 0.0044 g at 100 °C
    // pulls 1 g from 150 to about 149.78 °C.
    EXPECT_NEAR(steam->cTemp, (150 + moved * 100) / (1 + moved), 1e-9) << "joins at 100 °C";
}

TEST_F(MatterTest, EvaporationMakesVapourBesideOtherStates) {
    auto water = matter("H2O", 10, 25);
    auto ice = matter("H2O", 5, -5);
    auto g = settled({water, ice});
    // Half a joule at 25 °C evaporates about 3.7e-6 g, just enough to pass the microgram limit.
    // The ice is the same substance but the wrong state, so it must not receive this mass.
    water->cFlow(0.5, FlowField::cEng);
    EXPECT_DOUBLE_EQ(ice->cMass, 5);
    ASSERT_EQ(g->cAddSubList.size(), 1u);
    EXPECT_EQ(g->cAddSubList.front().second->cState, 3);
}

TEST_F(MatterTest, OnlyALiquidInAContainerEvaporates) {
    auto loose = matter("H2O", 10, 25);
    // The same half joule makes vapour from water in a container, so an unchanged mass here comes
    // from the missing container and not from too small an inflow.
    loose->cFlow(0.5, FlowField::cEng);
    EXPECT_DOUBLE_EQ(loose->cMass, 10);

    auto ice = matter("H2O", 10, -5);
    auto g = settled({ice});
    ice->cFlow(0.5, FlowField::cEng);
    EXPECT_DOUBLE_EQ(ice->cMass, 10);
    EXPECT_TRUE(g->cAddSubList.empty());
}

// ---- Life -------------------------------------------------------------------------------

TEST_F(MatterTest, RecordsDieWhenTheirMassIsSpent) {
    struct Case {
        const char* what;
        const char* key;
        double temp, mass, filter;
        int steps;
        bool alive;
    };
    // A gas lives as long as it has mass, whereas solids and liquids also die below the filter.
    // Each record works with its own copy of the filter, refreshed during its step, so a new
    // threshold bites one step late: 5e-6 g of gold is still alive after one step and dead after
    // three.
    const Case cases[] = {
        {"a trace of gas survives", "He", 25, 5e-6, 0.00001, 3, true},
        {"a trace of solid dies", "Au", 25, 5e-6, 0.00001, 3, false},
        {"a trace of liquid dies", "Hg", 25, 5e-6, 0.00001, 3, false},
        {"the first step still uses the old threshold", "Au", 25, 5e-6, 0.00001, 1, true},
        {"the filter is read from the world", "Au", 25, 0.3, 0.5, 3, false},
        {"above the filter it lives", "Au", 25, 0.6, 0.5, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        domain.sFilter = c.filter;
        auto m = matter(c.key, c.mass, c.temp);
        auto g = contents(std::string("g-") + c.what);
        g->cAddSub(m, 0);
        for (int i = 0; i < c.steps; ++i) g->cExist();
        EXPECT_EQ(m->cLife, c.alive);
        EXPECT_EQ(registered(*m), c.alive);
        if (!c.alive) {
            EXPECT_DOUBLE_EQ(m->cMass, 0);
        }
    }
}

TEST_F(MatterTest, MassTakenBelowZeroKillsEvenAGas) {
    for (const char* key : {"He", "Au"}) {
        auto m = matter(key, 0.001);
        auto g = settled({m});
        // One millimole is about 0.004 g of helium or 0.197 g of gold, more than the 0.001 g
        // present, so the mass goes negative and even the gas loses its exemption from the filter.
        m->cFlow(-1, FlowField::cMass);
        ASSERT_LT(m->cMass, 0);
        g->cExist();
        EXPECT_FALSE(m->cLife) << key;
        EXPECT_FALSE(registered(*m)) << key;
        // Dying and leaving the stack are separate: the first step kills the record and clears its
        // registry entry, and it is gone from the stack after this second one. Code that walks the
        // stack must therefore check cLife.
        g->cExist();
        EXPECT_TRUE(g->cStack.empty()) << key;
    }
}

// ---- The record's step ------------------------------------------------------------------

TEST_F(MatterTest, StepKeepsAmountsAndConcentration) {
    auto water = matter("H2O", 100, 25);
    auto salt = matter("NaCl", 5.844, 25);
    salt->cFlowSolu(true);
    auto g = settled({water, salt});
    // The volume of the solution counts the dissolved salt too: 100 mL plus 5.844 / 1.1, about
    // 5.31 mL.
    const double litres = (100 + 5.844 / 1.1) / 1000;
    // The field names mislead: cMolar holds the amount in moles, 5.844 / 58.44 = 0.1, while cMol
    // holds the concentration, here about 0.95 mol/L. For water, which is not dissolved, the
    // concentration stays 0.
    EXPECT_NEAR(salt->cMolar, 0.1, 1e-12);
    EXPECT_NEAR(salt->cMol, 0.1 / litres, 1e-9);
    EXPECT_NEAR(water->cMolar, 100 / 18.02, 1e-9);
    EXPECT_DOUBLE_EQ(water->cMol, 0);

    // More water dilutes the solution on the next step.
    water->cMass = 200;
    // Only the mass was written, so the step has to derive the water's volume anew before the
    // concentration: 0.1 mol in about 0.2053 L gives about 0.487 mol/L.
    g->cExist();
    EXPECT_NEAR(salt->cMol, 0.1 / ((200 + 5.844 / 1.1) / 1000), 1e-9);
}

TEST_F(MatterTest, StepTakesItsContentsAndSettingsOfTheWorld) {
    domain.sFilter = 0.002;
    auto gold = matter("Au", 1, 25);
    auto g = settled({gold});
    EXPECT_EQ(gold->cG, g.get());
    EXPECT_DOUBLE_EQ(gold->cAppx, 0.002);
    EXPECT_FALSE(gold->cMix);
    // On the container cMix is a call, on the record a flag. Stirring reaches the records only
    // through a step, which is why each switch is followed by cExist before the check.
    g->cMix(true);
    g->cExist();
    EXPECT_TRUE(gold->cMix);
    EXPECT_TRUE(gold->cIsMix);
    g->cMix(false);
    g->cExist();
    EXPECT_FALSE(gold->cMix);
}

TEST_F(MatterTest, TemperatureNeverStaysBelowAbsoluteZero) {
    auto gold = matter("Au", 1, 25);
    auto g = settled({gold});
    gold->cTemp = -300;
    g->cExist();
    // The floor is -273, not -273.15. It is applied in the step, so a value written directly can
    // lie below it until then.
    EXPECT_DOUBLE_EQ(gold->cTemp, -273);
}
