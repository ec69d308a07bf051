// Container contents: the insertion queue, merging and sweeping, layers, the density order,
// totals and queries, the pH and the label values.
#include "tests/fixtures/ModelFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// One record to put into contents.
struct Sample {
    // Substance name handed to matter(). Records with the same key can merge, so a case that needs
    // separate records uses different keys or different states.
    std::string key;
    double mass = 1;
    double temp = 25;
    // Applied by make() through cFlowSolu(true) once the matter exists, which turns the label's
    // state from 1 into 4 for NaCl.
    bool dissolved = false;
};

// Shorthand for a dissolved record at 25 degrees; the tests see it as state 4, so aq("NaCl") is
// labelled NaCl_4 while plain NaCl is NaCl_1.
Sample aq(const std::string& key, double mass = 1) {
    return {key, mass, 25, true};
}

// Turns short Sample lists into records and contents. Choose the builder by how far the contents
// should have come: queued() leaves all the work to the test's first cExist(), while placed() runs
// the insertion, which also merges, sweeps and sets layers but takes no step and leaves the
// density order alone. A case about stack positions therefore uses placed(), and a case about
// sinking uses queued().
class ContentsTest : public ModelFixture {
  protected:
    // A null result from matter() is passed on unchanged, so the dissolved flag is applied just
    // when there is a record to carry it.
    std::shared_ptr<cMatter> make(const Sample& p) {
        auto m = matter(p.key, p.mass, p.temp);
        if (m && p.dissolved) m->cFlowSolu(true);
        return m;
    }

    // Records are made in list order, so earlier entries get the smaller serials. That matters
    // wherever a merge has to pick its survivor.
    std::vector<std::shared_ptr<cMatter>> makeAll(const std::vector<Sample>& parts) {
        std::vector<std::shared_ptr<cMatter>> made;
        made.reserve(parts.size());
        for (const auto& p : parts) made.push_back(make(p));
        return made;
    }

    // Contents holding the records in this order from the top: inserted, not yet stepped.
    std::shared_ptr<cGroup> placed(const std::vector<std::shared_ptr<cMatter>>& records) {
        // The counter is raised before use, so the first name is g101 and several contents built
        // in one test get different names.
        auto g = contents("g" + std::to_string(++made_));
        // Position i equals the number of records queued before it, so each entry lands behind the
        // previous one and the list order becomes the stack order.
        for (size_t i = 0; i < records.size(); ++i) g->cAddSub(records[i], static_cast<int>(i));
        // Equal records merge and massless ones are swept here already, so the stack can be
        // shorter than the list passed in.
        g->cAddSubAll();
        return g;
    }

    // Contents queued with the records in this order from the top, not yet inserted.
    std::shared_ptr<cGroup> queued(const std::vector<std::shared_ptr<cMatter>>& records) {
        // Shares its counter with placed(), so contents from both builders in one test do not
        // collide in name.
        auto g = contents("g" + std::to_string(++made_));
        for (size_t i = 0; i < records.size(); ++i) g->cAddSub(records[i], static_cast<int>(i));
        return g;
    }

    // Substance and state of every record, from the top.
    static std::vector<std::string> order(const cGroup::Stack& stack) {
        // A label is the substance and a state number. In these tests 1 is solid, 2 liquid, 3 gas
        // and 4 dissolved: water is H2O_1 at -5 degrees, H2O_2 at 25 and H2O_3 at 150.
        std::vector<std::string> labels;
        for (const auto& m : stack) labels.push_back(m->cAllReturn());
        return labels;
    }

    // A missing key and a key with a null pointer both count as unregistered, so the check holds
    // whichever way a dead record leaves the registry.
    bool registered(const cMatter& m) const {
        auto it = domain.cCore.find(m.registryKey());
        return it != domain.cCore.end() && it->second != nullptr;
    }

    // Makes throwaway matters until the next serial is n.
    void serialsUpTo(long n) {
        while (domain.cCoreN < n) domain.cCreatMatter("Si", 1, 25);
    }

  private:
    // Raised by both placed() and queued(); starting at 100 makes the first generated number 101.
    int made_ = 100;
};

using Labels = std::vector<std::string>;

} // namespace

// ---- Insertion --------------------------------------------------------------------------

TEST_F(ContentsTest, QueuedRecordsGoInFrontOfTheRecordAtTheirPosition) {
    // The initial keys are listed from the top; the queue holds key and position in the order of
    // the cAddSub calls, which decides the result.
    struct Case {
        const char* what;
        std::vector<std::string> initial;
        std::vector<std::pair<std::string, int>> queue;
        Labels expected;
    };
    // Third case traced: He F2 Au takes Si at 1 and becomes He Si F2 Au, then Hg at 0 gives Hg He
    // Si F2 Au, and Ne at 10 lies past the end and is appended. Positions thus refer to the stack
    // as it is when the entry's turn comes, not when it was queued.
    const Case cases[] = {
        {"position 1 on an empty stack appends", {}, {{"He", 1}}, {"He_3"}},
        {"a negative position is dropped", {}, {{"He", -1}}, {}},
        {"each entry goes into the stack left by the ones before",
         {"He", "F2", "Au"},
         {{"Si", 1}, {"Hg", 0}, {"Ne", 10}},
         {"Hg_2", "He_3", "Si_1", "F2_3", "Au_1", "Ne_3"}},
        {"a later entry at the same position goes above the earlier",
         {"He"},
         {{"F2", 1}, {"Au", 1}},
         {"He_3", "Au_1", "F2_3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<cMatter>> initial;
        // The other Sample fields keep their defaults: mass 1, 25 degrees, undissolved. The keys
        // within a case differ, so no merge disturbs the order under test.
        for (const auto& key : c.initial) initial.push_back(make({key}));
        auto g = placed(initial);
        for (const auto& [key, position] : c.queue) g->cAddSub(make({key}), position);
        g->cAddSubAll();
        EXPECT_EQ(order(g->cStack), c.expected);
        // Holds for the negative position too: a dropped entry leaves the queue rather than
        // waiting for another try.
        EXPECT_TRUE(g->cAddSubList.empty());
    }
}

// Dropping concerns the queue entry alone. The matter is not killed or taken out of the registry,
// so being absent from a stack does not mean being dead.
TEST_F(ContentsTest, ADroppedRecordStaysRegisteredOutsideTheStack) {
    auto lost = make({"Au"});
    auto g = contents();
    g->cAddSub(lost, -1);
    g->cExist();
    EXPECT_TRUE(g->cStack.empty());
    EXPECT_TRUE(g->cAddSubList.empty());
    EXPECT_TRUE(lost->cLife);
    EXPECT_TRUE(registered(*lost));
}

TEST_F(ContentsTest, QueuedRecordsTakePartFromTheNextStepOn) {
    auto gold = make({"Au"});
    auto g = contents();
    // The third argument marks the record as new at the moment of queuing, before any step; the
    // silicon below is queued without it and stays unmarked.
    g->cAddSub(gold, 1, true);
    // A null record is ignored at the call, which is why the queue still counts one entry.
    g->cAddSub(nullptr, 1);
    EXPECT_TRUE(gold->cNew);
    EXPECT_EQ(g->cAddSubList.size(), 1u);
    EXPECT_TRUE(g->cStack.empty());
    EXPECT_TRUE(g->cG().empty());
    g->cExist();
    EXPECT_EQ(order(g->cG()), Labels{"Au_1"});

    auto silicon = make({"Si"});
    g->cAddSub(silicon, 1);
    EXPECT_FALSE(silicon->cNew);
}

// ---- Merging and sweeping ---------------------------------------------------------------

TEST_F(ContentsTest, NeighboursOfOneSubstanceAndStateMergeAtTheMassWeightedTemperature) {
    // Worked out: (10 * 20 + 30 * 80) / 40 = 65 degrees at 40 of mass. A plain mean of the
    // temperatures would give 50.
    auto cool = make({"H2O", 10, 20});
    auto warm = make({"H2O", 30, 80});
    auto g = placed({cool, warm});
    ASSERT_EQ(g->cStack.size(), 1u);
    // The surviving object is one of the two originals, here the one made first, so pointers held
    // to it stay meaningful while the other is dead and unregistered.
    EXPECT_EQ(g->cStack[0], cool);
    EXPECT_DOUBLE_EQ(cool->cMass, 40);
    EXPECT_DOUBLE_EQ(cool->cTemp, 65);
    EXPECT_TRUE(cool->cLife);
    EXPECT_TRUE(registered(*cool));
    EXPECT_FALSE(warm->cLife);
    EXPECT_FALSE(registered(*warm));
}

TEST_F(ContentsTest, TheSurvivorHasTheSmallerSerialAsText) {
    struct Case {
        // The two serials are neighbours, so one call to serialsUpTo() with the smaller sets up
        // both records.
        long topSerial, bottomSerial;
        const char* survivor;
    };
    // Serials compare as text, so "10" comes before "9" and "100" before "99", though the numbers
    // say otherwise. The cases must stay in rising order, because serialsUpTo() can move the
    // counter forward but not back.
    const Case cases[] = {
        {9, 10, "10"},
        {21, 20, "20"},
        {30, 31, "30"},
        {100, 99, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.topSerial) + " over " + std::to_string(c.bottomSerial));
        // Has to run right before the two records are made, as each matter made in between would
        // use up a serial.
        serialsUpTo(std::min(c.topSerial, c.bottomSerial));
        auto older = make({"H2O", 10, 20});
        auto newer = make({"H2O", 30, 80});
        // The older record holds the smaller number, so it goes on top exactly when the top serial
        // is the smaller one.
        const bool olderOnTop = c.topSerial < c.bottomSerial;
        auto g = olderOnTop ? placed({older, newer}) : placed({newer, older});
        ASSERT_EQ(g->cStack.size(), 1u);
        const auto& survivor = g->cStack[0];
        EXPECT_EQ(survivor->cSign, c.survivor);
        EXPECT_DOUBLE_EQ(survivor->cMass, 40);
        // Mass and temperature come out the same whichever record survives: (10 * 20 + 30 * 80) /
        // 40 = 65.
        EXPECT_DOUBLE_EQ(survivor->cTemp, 65);
        const auto& other = survivor == older ? newer : older;
        EXPECT_FALSE(other->cLife);
        EXPECT_FALSE(registered(*other));
    }
}

TEST_F(ContentsTest, ARecordUsedUpThisStepNeverSurvivesAMerge) {
    // Iron used up to less than the world's filter but more than a trace dies in its step
    // and waits in the stack to be swept; fresh iron arriving next step must not merge into
    // it, whatever their serials, or the dead record would hold the mass, and no flow could
    // take from it again.
    for (const bool deadFirst : {true, false}) {
        SCOPED_TRACE(deadFirst ? "the dead one on top" : "the dead one below");
        // The iron to be used up takes serial 10, and later two-digit serials sort after "10" as
        // text. By serial alone the dead record would win the merge, so the test really depends on
        // the dead being left out.
        serialsUpTo(10);
        auto used = matter("Fe", 5);
        auto g = settled({matter("H2O", 10), used});
        used->cMass = 5e-6;
        g->cExist();
        ASSERT_FALSE(used->cLife);
        auto fresh = matter("Fe", 2);
        // Water is at 0 and the dead iron at 1, so position 2 puts the fresh iron behind the dead
        // record and position 1 in front of it.
        g->cAddSub(fresh, deadFirst ? 2 : 1);
        g->cExist();
        EXPECT_EQ(order(g->cStack), (Labels{"H2O_2", "Fe_1"}));
        EXPECT_TRUE(fresh->cLife);
        EXPECT_DOUBLE_EQ(fresh->cMass, 2);
        // The amount is scaled by cMm / 1000 on its way into the mass, so -1000 / cMm removes
        // exactly 1 and leaves 1 of the 2.
        fresh->cFlow(-1000 / fresh->cMm, FlowField::cMass); // a reaction takes a gram
        EXPECT_DOUBLE_EQ(fresh->cMass, 1);
    }
}

TEST_F(ContentsTest, ARunOfEqualRecordsMergesInOnePass) {
    // Three waters become one: (10 * 20 + 10 * 50 + 20 * 80) / 40 = 57.5 degrees. The gold at the
    // end shows that the run stops at a different substance.
    auto g = placed(makeAll({{"H2O", 10, 20}, {"H2O", 10, 50}, {"H2O", 20, 80}, {"Au"}}));
    EXPECT_EQ(order(g->cStack), (Labels{"H2O_2", "Au_1"}));
    EXPECT_DOUBLE_EQ(g->cStack[0]->cMass, 40);
    EXPECT_DOUBLE_EQ(g->cStack[0]->cTemp, 57.5);
}

TEST_F(ContentsTest, RecordsOfOneSubstanceAndStateMergeWhereverTheyStand) {
    struct Case {
        const char* what;
        std::vector<Sample> parts;
        Labels expected;
    };
    // Both substance and state must match. In the alternating case four records shrink to two,
    // liquid with liquid and ice with ice, while steam over water, water over ice and solution
    // over solid each keep both records.
    const Case cases[] = {
        {"something between", {{"H2O", 10}, {"Au"}, {"H2O", 10}}, {"H2O_2", "Au_1"}},
        {"equal densities alternating",
         {{"H2O", 1}, {"H2O", 1, -5}, {"H2O", 1}, {"H2O", 1, -5}},
         {"H2O_2", "H2O_1"}},
        {"steam over water", {{"H2O", 1, 150}, {"H2O", 10}}, {"H2O_3", "H2O_2"}},
        {"water over ice", {{"H2O", 10}, {"H2O", 10, -5}}, {"H2O_2", "H2O_1"}},
        {"solution over solid", {aq("NaCl"), {"NaCl"}}, {"NaCl_4", "NaCl_1"}},
    };
    for (const auto& c : cases) {
        // Built without a step, so the expected orders show where merging leaves the records, with
        // no density sorting mixed in.
        auto g = placed(makeAll(c.parts));
        EXPECT_EQ(order(g->cStack), c.expected) << c.what;
    }
}

TEST_F(ContentsTest, RecordsBroughtTogetherByTheDensityOrderMergeInTheSameStep) {
    // The gold starts between the two waters and ends below the merged one, whose mass is 10 + 5 =
    // 15, all within a single cExist().
    auto records = makeAll({{"H2O", 10}, {"Au", 19.3}, {"H2O", 5}});
    auto g = queued(records);
    g->cExist();
    EXPECT_EQ(order(g->cStack), (Labels{"H2O_2", "Au_1"}));
    EXPECT_DOUBLE_EQ(g->cStack[0]->cMass, 15);
    EXPECT_EQ(order(g->cG()), order(g->cStack));
}

TEST_F(ContentsTest, RecordsWithoutMassAreSweptOut) {
    struct Case {
        double mass;
        bool stays;
    };
    // A trace below a microgram with no record of its kind to join is dropped, its mass
    // counted as dropped.
    const Case cases[] = {{0, false}, {-1, false}, {1e-9, false}, {2e-6, true}};
    // The 2e-6 case stays because placed() inserts without stepping; a record of 5e-6 does die in
    // a step, as the test of the used-up iron shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mass);
        auto records = makeAll({{"He"}, {"Au"}, {"Si"}});
        // Changed after the record is made but before it is inserted, so it is the insertion's own
        // sweep that has to notice the mass.
        records[1]->cMass = c.mass;
        auto g = placed(records);
        EXPECT_EQ(g->cStack.size(), c.stays ? 3u : 2u);
        EXPECT_EQ(records[1]->cLife, c.stays);
        EXPECT_EQ(registered(*records[1]), c.stays);
        // A negative mass adds nothing to the dropped total: -1 counts as 0, while 1e-9 counts in
        // full.
        EXPECT_DOUBLE_EQ(g->cDropped, c.stays ? 0 : std::max(0.0, c.mass));
    }
}

TEST_F(ContentsTest, ATraceJoinsARecordOfItsKind) {
    // Silicon stands between the two golds, so the trace has to find its kind beyond its direct
    // neighbour.
    auto records = makeAll({{"He"}, {"Au", 5}, {"Si"}, {"Au", 1e-9}});
    auto g = placed(records);
    EXPECT_EQ(order(g->cStack), (Labels{"He_3", "Au_1", "Si_1"}));
    // The comparison is tight enough to tell 5 + 1e-9 from 5, so a trace that vanished without
    // being added would fail here.
    EXPECT_DOUBLE_EQ(records[1]->cMass, 5 + 1e-9);
    EXPECT_DOUBLE_EQ(g->cDropped, 0);
}

// Resting contents merge nothing; a record that arrives as a trace leaves, keeping the number
// of records, still joins the record of its kind.
TEST_F(ContentsTest, ARecordArrivingAsAnotherLeavesJoinsItsKind) {
    auto iron = matter("Fe", 5);
    auto gold = matter("Au", 5);
    auto g = settled({iron, gold});
    g->cExist();
    gold->cMass = 1e-9;
    g->cExist(); // the gold trace is swept
    ASSERT_EQ(order(g->cStack), (Labels{"Fe_1"}));
    // The stack held two records at rest, one after the sweep, and holds two again with this iron.
    // A count compared with the resting one would show no change, yet the merge has to happen.
    g->cAddSub(matter("Fe", 1), 1);
    g->cExist();
    EXPECT_EQ(order(g->cStack), (Labels{"Fe_1"}));
    EXPECT_DOUBLE_EQ(iron->cMass, 6);
}

TEST_F(ContentsTest, ClearingKillsEveryRecord) {
    // The test keeps its own shared pointers, so the records can still be examined after the
    // contents have let go of them.
    auto records = makeAll({{"He"}, {"H2O", 10}, {"Au"}});
    auto g = settled({records[0], records[1], records[2]});
    g->cClear();
    EXPECT_TRUE(g->cStack.empty());
    for (const auto& m : records) {
        EXPECT_FALSE(m->cLife) << m->cName;
        EXPECT_DOUBLE_EQ(m->cMass, 0);
        EXPECT_FALSE(registered(*m)) << m->cName;
    }
}

// ---- Layers -----------------------------------------------------------------------------

TEST_F(ContentsTest, LayersAndTheSurface) {
    // Depths are listed per record from the top, and surface is the index of the one record
    // expected to carry cIsSurf.
    struct Case {
        const char* what;
        std::vector<Sample> parts;
        std::vector<int> depths;
        size_t surface;
    };
    // Neighbouring gases share a layer and so do neighbouring solids, but a change of kind opens a
    // new one: solid, gas, solid gives 0, 1, 2. The surface is the first liquid below the top
    // record; with none there it is record 0, as for a lone liquid.
    const Case cases[] = {
        {"gases, water and its solution, a solid",
         {{"O2", 0.01}, {"N2", 0.01}, {"H2O", 10}, aq("NaCl"), {"NaCl"}},
         {0, 0, 1, 1, 2},
         2},
        {"every liquid is a layer, solids share one",
         {{"He", 0.01}, {"H2O", 10}, {"Hg", 10}, {"Au"}, {"Si"}},
         {0, 1, 2, 3, 3},
         1},
        {"solutions share the water's layer",
         {{"He", 0.01}, {"H2O", 10}, aq("NaCl"), aq("CuSO4"), {"Au"}},
         {0, 1, 1, 1, 2},
         1},
        {"a solution just ahead of its water takes the layer the water gets now",
         {{"He", 0.01}, aq("NaCl"), {"H2O", 10}},
         {0, 1, 1},
         2},
        {"a liquid on top leaves the surface to the next liquid",
         {{"H2O", 10}, {"Hg", 10}},
         {0, 1},
         1},
        {"a lone liquid", {{"H2O", 10}}, {0}, 0},
        {"no liquid: the top record", {{"He", 0.01}, {"Au"}}, {0, 1}, 0},
        {"gas between solids", {{"Au"}, {"He", 0.01}, {"Si"}}, {0, 1, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = placed(makeAll(c.parts));
        // Stops the case if a merge or sweep changed the number of records, since depths and
        // surface index would then refer to other records.
        ASSERT_EQ(g->cStack.size(), c.depths.size());
        std::vector<int> depths;
        for (const auto& m : g->cStack) depths.push_back(m->cDepth);
        EXPECT_EQ(depths, c.depths);
        for (size_t i = 0; i < g->cStack.size(); ++i)
            EXPECT_EQ(g->cStack[i]->cIsSurf, i == c.surface) << "record " << i;
    }
}

TEST_F(ContentsTest, ASolutionWithoutWaterKeepsItsLayer) {
    auto records = makeAll({{"He", 0.01}, aq("NaCl"), {"Au"}});
    // Preset to a value the layering would not produce here, so finding 5 afterwards proves the
    // field was left alone. The gold still gets 1, straight after the gas at 0: the solution does
    // not use up a layer number.
    records[1]->cDepth = 5;
    auto g = placed(records);
    EXPECT_EQ(records[0]->cDepth, 0);
    EXPECT_EQ(records[1]->cDepth, 5);
    EXPECT_EQ(records[2]->cDepth, 1);
}

TEST_F(ContentsTest, StirringPutsEveryRecordIntoOneLayer) {
    auto records = makeAll({{"He", 0.01}, {"H2O", 10}, {"Au"}});
    auto g = settled({records[0], records[1], records[2]});
    // Mixing raises the speed to 1.5, and once steps have run, all three records report layer 1
    // rather than 0. Switching it off brings back speed 1 and the separate layers 0, 1, 2.
    g->cMix(true);
    EXPECT_DOUBLE_EQ(g->cMixSpeed, 1.5);
    g->cExist();
    g->cExist();
    for (const auto& m : g->cStack) EXPECT_EQ(m->cDepth, 1) << m->cName;
    EXPECT_EQ(g->cGetSubAt(1).size(), 3u);

    g->cMix(false);
    EXPECT_DOUBLE_EQ(g->cMixSpeed, 1);
    g->cExist();
    g->cExist();
    std::vector<int> depths;
    for (const auto& m : g->cStack) depths.push_back(m->cDepth);
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 2}));

    // What is added while stirring joins the stirred layer at once: alone in layer 0 for a
    // step, poured water was the top layer that an overfull vessel spills whole.
    g->cMix(true);
    g->cExist();
    auto poured = matter("Fe", 5);
    g->cAddSub(poured, 1);
    g->cExist();
    // A single step after queuing is enough, although the iron has taken no part in an earlier
    // stirred step.
    EXPECT_EQ(poured->cDepth, 1);
}

// ---- Density order ----------------------------------------------------------------------

TEST_F(ContentsTest, DenserRecordsSinkAndRisingGasBubblesThroughLiquids) {
    // The bubbling list names the records with cBubbleD set after the last step, in text order and
    // not in stack order.
    struct Case {
        const char* what;
        std::vector<Sample> parts;
        int steps;
        Labels expected;
        std::vector<std::string> bubbling;
    };
    const Sample water{"H2O", 10}, gas{"F2", 0.01}, gold{"Au", 19.3}, mercury{"Hg", 13.5};
    // With two liquids the gas needs two steps: in the first it gets above the mercury, in the
    // second above the water. The mercury is still marked in the second step, so the mark outlasts
    // the step in which the gas passed.
    const Case cases[] = {
        {"gas under water", {water, gas}, 1, {"F2_3", "H2O_2"}, {"H2O_2"}},
        {"solid over water", {gold, water}, 1, {"H2O_2", "Au_1"}, {}},
        {"gas under two liquids, first step",
         {mercury, water, gas},
         1,
         {"H2O_2", "F2_3", "Hg_2"},
         {"Hg_2"}},
        {"gas under two liquids, second step",
         {mercury, water, gas},
         2,
         {"F2_3", "H2O_2", "Hg_2"},
         {"H2O_2", "Hg_2"}},
        {"a sinking solution does not end the comparisons",
         {aq("NaCl"), water, gas},
         1,
         {"F2_3", "H2O_2", "NaCl_4"},
         {"H2O_2"}},
        {"gas under a solution", {aq("NaCl"), gas}, 1, {"F2_3", "NaCl_4"}, {"NaCl_4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued rather than placed, because sorting by density belongs to cExist(); the first
        // step both inserts the records and starts to sort them.
        auto g = queued(makeAll(c.parts));
        for (int i = 0; i < c.steps; ++i) g->cExist();
        EXPECT_EQ(order(g->cStack), c.expected);
        std::vector<std::string> bubbling;
        for (const auto& m : g->cStack)
            if (m->cBubbleD) bubbling.push_back(m->cAllReturn());
        // Sorted so that the comparison depends on which records bubble and not on where they
        // ended up.
        std::sort(bubbling.begin(), bubbling.end());
        EXPECT_EQ(bubbling, c.bubbling);
    }
}

// ---- Step bookkeeping, totals and queries ------------------------------------------------

TEST_F(ContentsTest, StepPublishesTheStackWithPositionsAndTotals) {
    // The gas mass is density times volume: 0.001553 * 10 = 0.01553 for 10 ml. The remaining
    // masses are picked the same way to give round volumes.
    const double gasVol = 10, waterVol = 100;
    auto g = queued(makeAll({{"F2", 0.001553 * gasVol},
                             {"H2O", waterVol},
                             aq("NaCl", 1.1),
                             aq("H2SO4", 1.7),
                             {"Au", 19.3}}));
    g->cExist();
    EXPECT_EQ(g->cTime, 1);
    EXPECT_EQ(order(g->cStack), (Labels{"F2_3", "H2O_2", "NaCl_4", "H2SO4_4", "Au_1"}));
    EXPECT_EQ(g->cG(), g->cStack);
    for (size_t i = 0; i < g->cStack.size(); ++i)
        EXPECT_EQ(g->cStack[i]->cNumber, static_cast<int>(i));
    // Every record is 1 ml but the gas (10 ml) and the water (100 ml).
    EXPECT_NEAR(g->cGetTotalMVol(), 103, 1e-9);
    // Leaves out the gas and the gold: 100 + 1 + 1 = 102. The total before it leaves out the gas
    // alone, hence 103.
    EXPECT_NEAR(g->cGetTotalLVol(), 102, 1e-9);
    // The dissolved liquid adds no room of its own; the dissolved solid does.
    EXPECT_NEAR(g->cGetTotalVol(), 112, 1e-9);
    // Water plus both solutes, 100 + 1 + 1. The overall total of 112 is instead 10 + 100 + 1 + 1,
    // with the sulfuric acid not counted.
    EXPECT_NEAR(g->cGetSolVol(), 102, 1e-9);
}

TEST_F(ContentsTest, PublishedListChangesOnlyAtTheEndOfAStep) {
    auto gold = make({"Au"});
    auto g = settled({gold});
    auto silicon = make({"Si"});
    g->cAddSub(silicon, 1);
    // Inserting directly changes cStack at once, without the end of a step.
    g->cAddSubAll();
    EXPECT_EQ(g->cStack.size(), 2u);
    EXPECT_EQ(g->cG().size(), 1u);
    g->cExist();
    EXPECT_EQ(g->cG().size(), 2u);
}

TEST_F(ContentsTest, HighestTemperatureIsNeverLowered) {
    auto gold = make({"Au", 1, 80});
    auto g = contents();
    // Starts at 0 and is raised by steps: 80 from the first, still 80 when the gold has cooled to
    // 10, then 120.
    EXPECT_DOUBLE_EQ(g->cMaxTemp, 0);
    g->cAddSub(gold, 0);
    g->cExist();
    EXPECT_DOUBLE_EQ(g->cMaxTemp, 80);
    gold->cTemp = 10;
    g->cExist();
    EXPECT_DOUBLE_EQ(g->cMaxTemp, 80);
    gold->cTemp = 120;
    g->cExist();
    EXPECT_DOUBLE_EQ(g->cMaxTemp, 120);
}

TEST_F(ContentsTest, DeadContentsTakeNoStep) {
    auto g = contents();
    // One step while alive sets the clock to 1, so the later check can tell a skipped step from a
    // clock that never ran.
    g->cExist();
    g->cLife = false;
    // Queuing still works on dead contents; it is the step that is refused, so the entry waits in
    // the queue and the stack stays empty.
    g->cAddSub(make({"Au"}), 0);
    g->cExist();
    EXPECT_EQ(g->cTime, 1);
    EXPECT_TRUE(g->cStack.empty());
    EXPECT_EQ(g->cAddSubList.size(), 1u);
}

TEST_F(ContentsTest, LayerAndWaterQueries) {
    auto records = makeAll({{"O2", 0.01}, {"N2", 0.01}, {"H2O", 10}, aq("NaCl"), {"NaCl"}});
    auto g = placed(records);
    // The highest depth, not the number of layers: depths 0, 1 and 2 make three layers.
    EXPECT_EQ(g->cGetMaxDepth(), 2);
    // Layer queries return raw pointers in stack order, so the records must be kept alive by the
    // stack or, as here, by the test. A depth that no record has gives an empty list.
    EXPECT_EQ(g->cGetSubAt(0), (std::vector<cMatter*>{records[0].get(), records[1].get()}));
    EXPECT_EQ(g->cGetSubAt(1), (std::vector<cMatter*>{records[2].get(), records[3].get()}));
    EXPECT_EQ(g->cGetSubAt(2), (std::vector<cMatter*>{records[4].get()}));
    EXPECT_TRUE(g->cGetSubAt(3).empty());
    EXPECT_EQ(g->cGetWater(), records[2].get());
}

TEST_F(ContentsTest, WaterIsTheFirstLiquidWaterRecord) {
    // Steam and ice stand ahead of the liquid water, so matching by substance alone would return
    // the wrong record.
    auto records = makeAll({{"H2O", 1, 150}, {"H2O", 5, -5}, {"H2O", 10}, {"Hg", 5}});
    auto g = placed(records);
    EXPECT_EQ(g->cGetWater(), records[2].get());
    EXPECT_NEAR(g->cGetSolVol(), 10, 1e-9);

    // Water with no mass left is no solvent.
    for (double spent : {0.0, -0.5}) {
        // Written without a step in between, so the stack still holds the record and the query
        // itself has to look at the mass.
        records[2]->cMass = spent;
        EXPECT_EQ(g->cGetWater(), nullptr) << spent;
    }

    auto dry = placed(makeAll({{"H2O", 1, 150}, {"H2O", 5, -5}, {"Hg", 5}}));
    EXPECT_EQ(dry->cGetWater(), nullptr);
    // Without a solvent the solution volume is 0, even though liquid mercury is present.
    EXPECT_DOUBLE_EQ(dry->cGetSolVol(), 0);
}

TEST_F(ContentsTest, EmptyContents) {
    auto g = contents();
    g->cExist();
    EXPECT_TRUE(g->cG().empty());
    // Also the value for contents with a single layer, so 0 does not tell empty from shallow.
    EXPECT_EQ(g->cGetMaxDepth(), 0);
    // No ions at all reads as neutral.
    EXPECT_DOUBLE_EQ(g->cGetpH(), 7);
    EXPECT_EQ(g->cGetWater(), nullptr);
    EXPECT_DOUBLE_EQ(g->cGetTotalVol(), 0);
    EXPECT_DOUBLE_EQ(g->cGetTotalMVol(), 0);
    EXPECT_DOUBLE_EQ(g->cGetTotalLVol(), 0);
    EXPECT_DOUBLE_EQ(g->cGetSolVol(), 0);
    EXPECT_TRUE(g->cGetSubAt(0).empty());
}

// ---- pH ---------------------------------------------------------------------------------

TEST_F(ContentsTest, PhNetsHydrogenAndHydroxideIons) {
    struct Solute {
        const char* key;
        // Written straight into the record's cMol and read by the pH as concentration; the mass of
        // 1 given to each record plays no part.
        double mol;
        bool dissolved = true;
    };
    struct Case {
        const char* what;
        std::vector<Solute> solutes;
        double pH;
        double tolerance;
    };
    // Strong solutes net their ions first: 0.2 acid against 0.1 base leaves 0.1, pH 1, and 0.11
    // base against 0.1 acid leaves 0.01, pH 14 - 2 = 12. Weak ones use the square root of
    // concentration times constant: for FeCl3 sqrt(0.1 * 3.6e-4) = 0.006, about pH 2.22.
    const Case cases[] = {
        {"strong acid", {{"HCl", 0.1}}, 1, 1e-6},
        {"strong base", {{"NaOH", 0.01}}, 12, 1e-6},
        {"two hydrogens per unit", {{"H2SO4", 0.05}}, 1, 1e-6},
        {"acids add their ions", {{"HCl", 0.05}, {"H2SO4", 0.025}}, 1, 1e-6},
        {"acid and base in equal amounts", {{"HCl", 0.1}, {"NaOH", 0.1}}, 7, 1e-6},
        {"acid in excess", {{"HCl", 0.2}, {"NaOH", 0.1}}, 1, 1e-6},
        {"base in excess", {{"NaOH", 0.11}, {"HCl", 0.1}}, 12, 1e-6},
        {"weak acid", {{"FeCl3", 0.1}}, -std::log10(std::sqrt(0.1 * 3.6e-4)), 1e-6},
        {"weak base", {{"Na2CO3", 0.1}}, 14 + std::log10(std::sqrt(0.1 * 2.1e-4)), 1e-4},
        {"copper sulfate is acidic", {{"CuSO4", 0.1}}, -std::log10(std::sqrt(0.1 * 1e-8)), 1e-4},
        {"no constant-bearing solute", {{"NaCl", 0.5}}, 7, 1e-12},
        {"zero concentration", {{"HCl", 0}}, 7, 1e-6},
        {"zero concentration beside a base", {{"HCl", 0}, {"NaOH", 0.01}}, 12, 1e-6},
        {"undissolved records do not count", {{"HCl", 0.1, false}}, 7, 1e-12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<cMatter>> records;
        for (const auto& s : c.solutes) records.push_back(make({s.key, 1, 25, s.dissolved}));
        auto g = placed(records);
        // Set after insertion and with no step following, because a step works out the
        // concentrations afresh and would replace these values.
        for (size_t i = 0; i < records.size(); ++i) records[i]->cMol = c.solutes[i].mol;
        EXPECT_NEAR(g->cGetpH(), c.pH, c.tolerance);
    }
}

TEST_F(ContentsTest, ATraceOfAcidNeverReadsBasic) {
    auto acid = make(aq("HCl"));
    auto g = placed({acid});
    // Taken alone, 1e-8 would read as pH 8, which is basic. With water's own ions counted the sum
    // is about 1.05e-7, or pH 6.98, inside the bounds below.
    acid->cMol = 1e-8;
    EXPECT_LT(g->cGetpH(), 7);
    EXPECT_GT(g->cGetpH(), 6.9);
}

TEST_F(ContentsTest, PhReadsTheConcentrationsOfTheLastStep) {
    auto water = make({"H2O", 1000});
    auto acid = make(aq("HCl", 3.646));
    auto g = settled({water, acid});
    // The acid's own volume counts: 3.646 / 1.18 is about 3.09 ml, so 0.1 mol sits in 1.00309
    // litres and the pH is about 1.0013. The tolerance is fine enough to reject a plain 1.
    const double litres = (1000 + 3.646 / 1.18) / 1000;
    EXPECT_NEAR(g->cGetpH(), -std::log10(0.1 / litres), 1e-6);
}

// ---- Label values -----------------------------------------------------------------------

TEST_F(ContentsTest, LabelValuesAreRoundedForShow) {
    struct Case {
        // Picks both the member that is overwritten and the label asked for; a name not tested for
        // below falls through to cVol.
        const char* field;
        double value;
        bool dissolved;
        json expected;
    };
    // Mass, temperature and volume show one decimal, the two concentrations two. Halves round
    // upwards, so 12.35 gives 12.4 but -12.35 gives -12.3. Small positive values become text,
    // while an exact 0 stays a number for temperature and for a dissolved cMol; undissolved, a
    // cMol of zero or less shows a dash.
    const Case cases[] = {
        {"cMass", 0.05, false, "<0.1"},
        {"cMass", 0.1, false, 0.1},
        {"cMass", 12.34, false, 12.3},
        {"cMass", 12.35, false, 12.4},
        {"cMol", 0.05, true, "≈0"},
        {"cMol", 0.456, true, 0.46},
        {"cMol", 0, false, "-"},
        {"cMol", -0.2, false, "-"},
        {"cMol", 0, true, 0},
        {"cMolar", 0.05, false, "≈0"},
        {"cMolar", 0.125, false, 0.13},
        {"cTemp", 0.05, false, "≈0"},
        {"cTemp", 25.25, false, 25.3},
        {"cTemp", 0, false, 0},
        {"cTemp", -12.35, false, -12.3},
        {"cTemp", -12.36, false, -12.4},
        {"cVol", 2.25, false, 2.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        auto m = make({"NaCl", 1, 25, c.dissolved});
        // Settled before the value is written, so no later step recalculates the field under test.
        auto g = settled({m});
        if (std::string(c.field) == "cMass") m->cMass = c.value;
        else if (std::string(c.field) == "cMol")
            m->cMol = c.value;
        else if (std::string(c.field) == "cMolar")
            m->cMolar = c.value;
        else if (std::string(c.field) == "cTemp")
            m->cTemp = c.value;
        else
            m->cVol = c.value;
        const json shown = g->cShow(0, c.field);
        if (c.expected.is_number()) {
            // Must stop the case, since reading a double from a JSON text would throw.
            ASSERT_TRUE(shown.is_number()) << shown.dump();
            EXPECT_NEAR(shown.get<double>(), c.expected.get<double>(), 1e-9);
        } else {
            // Text labels have to match exactly, including the comparison sign.
            EXPECT_EQ(shown, c.expected);
        }
    }
}

TEST_F(ContentsTest, LabelTextsAreShownAsTheyAre) {
    // The key and the readable name differ here, which shows that each field is returned from its
    // own source and passes through no rounding.
    auto g = settled({make({"CaOH2"})});
    EXPECT_EQ(g->cShow(0, "cRName"), "Ca(OH)2");
    EXPECT_EQ(g->cShow(0, "cName"), "CaOH2");
}
