#include "tests/fixtures/HeaterFixture.h"
#include "tests/fixtures/ModelFixture.h"

#include "bench/ActionType.h"
#include "bench/iDevice.h"
#include "bench/iDropper.h"
#include "platform/gui/Renderer.h"

#include "platform/gui/Clip.h"
#include <cstdlib>

namespace {

class DropperTest : public HeaterFixture {
  protected:
    DropperTest() {
        auto g = world.cCreateGroup("gDr");
        dropper =
            std::make_shared<iDropper>(world.cCreateDevice("dDr", g, "Dropper"), *lab, "idDr");
        lab->addChild(dropper);
        dropper->y = 400;
    }

    // A beaker whose contents hold these records, settled by one step.
    TestView& beakerWith(std::initializer_list<std::tuple<const char*, double, double>> records) {
        TestView& b = vessel("Beaker1", {500, 600}, 0);
        for (const auto& [key, grams, celsius] : records)
            static_cast<cDevice&>(*b.cDv).cMt->cAddSub(world.cCreatMatter(key, grams, celsius), 1);
        world.cExist();
        return b;
    }
    // The finger pushed up far enough to suck, then pulled down far enough to drop.
    void suck() { dropper->iGesture(dropper->y - 80); }
    void drop() { dropper->iGesture(dropper->y + 50); }
    // The squeeze animation plays on; the world stands still.
    void animate(int frames) {
        for (int i = 0; i < frames; ++i) stage->tick();
    }

    static double grams(const cGroup& g, const std::string& key) {
        double sum = 0;
        for (const auto& m : g.cStack)
            if (m->cLife && m->cName == key && m->cState != 3) sum += m->cMass;
        for (const auto& [pos, m] : g.cAddSubList)
            if (m->cName == key) sum += m->cMass;
        return sum;
    }
    const cGroup& of(const TestView& v) const { return *static_cast<const cDevice&>(*v.cDv).cMt; }
    cMatter* first(const cGroup& g, const std::string& key) const {
        for (const auto& m : g.cStack)
            if (m->cLife && m->cName == key && m->cState != 3) return m.get();
        return nullptr;
    }

    std::shared_ptr<iDropper> dropper;
};

TEST_F(DropperTest, SucksFiveMillilitresAndLeavesTheRest) {
    TestView& beaker = beakerWith({{"H2O", 100, 25}});
    dropper->iStart(beaker);
    suck();
    EXPECT_TRUE(dropper->isSucked);
    EXPECT_EQ(dropper->Ball->currentFrame(), 1);
    EXPECT_NEAR(grams(of(beaker), "H2O"), 95, 0.05);
    EXPECT_NEAR(grams(dropper->contents(), "H2O"), 5, 0.05);
    EXPECT_EQ(actions(ActionType::SUCK), 1);
}

TEST_F(DropperTest, NeverTakesOrGivesMoreThanThereIs) {
    TestView& beaker = beakerWith({{"H2O", 2, 25}});
    dropper->iStart(beaker);
    suck();
    EXPECT_NEAR(grams(dropper->contents(), "H2O"), 2, 1e-9) << "2 mL give 2 mL";
    EXPECT_NEAR(grams(of(beaker), "H2O"), 0, 1e-9) << "and nothing is left below zero";
    world.cExist();
    TestView& other = beakerWith({{"H2O", 20, 20}});
    dropper->iStart(other);
    frames(20); // the suck has played to its rest
    drop();
    EXPECT_NEAR(grams(of(other), "H2O"), 22, 1e-6);
    EXPECT_EQ(actions(ActionType::LEAK), 1);
}

TEST_F(DropperTest, MixedTemperatureIsTheMassWeightedMean) {
    struct Case {
        double from, to; // °C of the dropped water and of the 20 g it falls into
        double expected;
    };
    for (const Case c : {Case{80, 20, 32}, Case{10, 20, 18}}) {
        TestView& source = beakerWith({{"H2O", 100, c.from}});
        TestView& target = beakerWith({{"H2O", 20, c.to}});
        dropper->iStart(source);
        suck();
        world.cExist(); // the dropper's record takes its place
        dropper->iStart(target);
        animate(20);
        drop();
        animate(20);
        ASSERT_NE(first(of(target), "H2O"), nullptr);
        EXPECT_NEAR(first(of(target), "H2O")->cTemp, c.expected, 0.5) << c.from;
        EXPECT_NEAR(first(of(target), "H2O")->cMass, 25, 0.1);
    }
}

TEST_F(DropperTest, ADropletOfASolutionIsThatSolution) {
    // The dropper took 5 mL of every liquid record, so it sucked 5 mL of water and, as a
    // solid of its own, 5 mL worth of the salt dissolved in it: nearly all there was.
    TestView& source = beakerWith({{"H2O", 100, 25}, {"NaCl", 10, 25}});
    world.cExist();
    dropper->iStart(source);
    suck();
    world.cExist();
    auto salt = [](const cGroup& g, int state) { return massOf(g, "NaCl", state); };
    EXPECT_NEAR(salt(dropper->contents(), 4), 0.5, 0.01);
    EXPECT_EQ(salt(dropper->contents(), 1), 0) << "what was dissolved stays dissolved";
    TestView& target = beakerWith({{"H2O", 20, 25}});
    dropper->iStart(target);
    animate(20);
    drop();
    world.cExist();
    EXPECT_NEAR(salt(of(target), 4), 0.5, 0.01);
    EXPECT_NEAR(salt(of(source), 4), 9.5, 0.01);
}

TEST_F(DropperTest, SolidsStayPutAndAnEmptyDropDoesNothing) {
    TestView& beaker = beakerWith({{"NaCl", 10, 25}});
    dropper->iStart(beaker);
    suck();
    EXPECT_EQ(actions(ActionType::SUCK), 1);
    EXPECT_TRUE(dropper->isSucked) << "the bulb is full though nothing came";
    EXPECT_NEAR(grams(of(beaker), "NaCl"), 10, 1e-9);
    frames(20);
    drop();
    EXPECT_FALSE(dropper->isSucked);
    EXPECT_EQ(actions(ActionType::LEAK), 0);
}

// The pipe shows what the dropper holds: nothing after sucking over salt alone, water's clear
// blue, mercury's own grey.
TEST_F(DropperTest, ThePipeShowsTheLiquidItHolds) {
    struct Case {
        const char* key;
        std::optional<QColor> shown;
    };
    const Case cases[] = {{"NaCl", std::nullopt},
                          {"H2O", QColor(90, 174, 255, 170)},
                          {"Hg", QColor(0xC9, 0xCB, 0xCD, 210)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TestView& beaker = beakerWith({{c.key, 20, 25}});
        dropper->iStart(beaker);
        suck();
        world.cExist();
        EXPECT_TRUE(dropper->isSucked);
        EXPECT_EQ(dropper->liquidColour(), c.shown);
        frames(20);
        drop();
        frames(20);
        dropper->iStop();
        EXPECT_FALSE(dropper->liquidColour());
    }
}

// A coloured solution shows its solute's colour, not the clear blue of water; a solute that
// leaves its water clear in the beaker (mercury oxide's trace) leaves it clear in the pipe.
TEST_F(DropperTest, ThePipeShowsTheColourOfASolutionAsTheBeakerDoes) {
    const struct {
        const char* solute;
        bool tinted;
    } cases[] = {{"KMnO4", true}, {"HgO", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solute);
        TestView& beaker = beakerWith({{"H2O", 100, 25}, {c.solute, 1, 25}});
        for (int i = 0; i < 3; ++i) world.cExist();
        dropper->iStart(beaker);
        suck();
        for (int i = 0; i < 3; ++i) world.cExist();
        const cMatter* solute = nullptr;
        for (const auto& m : dropper->contents().cG())
            if (m->cName == c.solute && m->cState == 4) solute = m.get();
        ASSERT_TRUE(solute);
        const auto shown = dropper->liquidColour();
        ASSERT_TRUE(shown);
        const QRgb soluteRgb = QColor::fromRgb(static_cast<QRgb>(solute->cSoluColor)).rgb();
        EXPECT_EQ(shown->rgb() == soluteRgb, c.tinted);
        frames(20);
        drop();
        frames(20);
        dropper->iStop();
    }
}

TEST_F(DropperTest, TheGestureSqueezesStepByStepBeforeItSucks) {
    TestView& beaker = beakerWith({{"H2O", 100, 25}});
    dropper->iStart(beaker);
    struct Case {
        double rise; // stage units the finger is above the dropper
        int frame;
    };
    for (const Case c : {Case{-40, 1}, Case{10, 5}, Case{60, 11}}) {
        dropper->iGesture(dropper->y - c.rise);
        EXPECT_EQ(dropper->iAction->currentFrame(), c.frame) << c.rise;
        EXPECT_FALSE(dropper->isSucked);
    }
    dropper->iStop();
    suck();
    EXPECT_FALSE(dropper->iAction->visible);
    EXPECT_EQ(dropper->leakToObj, nullptr);
}

TEST_F(DropperTest, WorksOverABeakerOnTheBench) {
    iDevice::registerKind();
    auto g = world.cCreateGroup("gB");
    auto* beaker = static_cast<iDevice*>(
        lab->iCreate("idB", "iDevice", world.cCreateDevice("dB", g, "Beaker1")));
    beaker->x = 512;
    beaker->y = 560;
    beaker->iSetDown();
    g->cAddSub(world.cCreatMatter("H2O", 100, 25), 1);
    frames(25);
    dropper->visible = true;
    dropper->x = 512;
    dropper->y = 470;
    dropper->iStart(*beaker);
    suck();
    animate(10);
    EXPECT_NEAR(grams(*g, "H2O"), 95, 0.05);
    dropper->iGesture(dropper->y + 10); // squeezing before the drop
    EXPECT_GT(dropper->iAction->currentFrame(), 17);
    if (const char* dir = std::getenv("CORVANE_SHOT_DIR"))
        Renderer::picture(*stage).save(QString("%1/dropper.png").arg(dir));
}

} // namespace
