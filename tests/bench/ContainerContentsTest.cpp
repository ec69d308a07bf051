#include "tests/fixtures/ContainerFixture.h"

#include "bench/ActionType.h"
#include "bench/ContentsLayer.h"
#include "bench/EffectClip.h"
#include "bench/ExplosionClip.h"
#include "bench/iLabelBg.h"
#include "bench/iSub.h"

class ContainerContentsTest : public ContainerFixture {
  protected:
    iSub* layerOf(iDevice& v, const std::string& key, int state) {
        cMatter* m = record(v, key, state);
        if (!m) return nullptr;
        auto it = v.iBox.find(m->cSignReturn());
        return it == v.iBox.end() ? nullptr : it->second.get();
    }
};

TEST_F(ContainerContentsTest, DissolvedSaltIsDrawnOverTheWaterBand) {
    iDevice& beaker = standing("Beaker1", {400, 560});
    add(beaker, "H2O", 100);
    frames(5);
    add(beaker, "NaCl", 10);
    frames(45);
    iSub* water = layerOf(beaker, "H2O", 2);
    iSub* salt = layerOf(beaker, "NaCl", 4);
    ASSERT_TRUE(water && salt);
    EXPECT_DOUBLE_EQ(salt->y, water->y);
    const auto& order = beaker.iCtn->children();
    const auto at = [&](const iSub* s) {
        return std::find_if(order.begin(), order.end(),
                            [s](const auto& c) { return c.get() == s; });
    };
    EXPECT_GT(at(salt), at(water)) << "the solution is drawn over the water";
    EXPECT_DOUBLE_EQ(salt->iGetHt(2), water->iGetHt(2)) << "it shows the whole body of water";
}

// Water filling half a vessel stands half as high as a full one, which stands 85 high or at the
// rim of a shallower vessel: the dish and the watch glass looked full from half on.
TEST_F(ContainerContentsTest, HalfAVesselOfWaterStandsHalfAsHighAsAFullOne) {
    const struct {
        const char* type;
        double fullHeight;
    } cases[] = {{"Beaker1", 85}, {"Bowl", 44}, {"Watch", 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        iDevice& vessel = standing(c.type, {400, 560});
        add(vessel, "H2O", vessel.device->cVol / 2);
        frames(60);
        const iSub* water = layerOf(vessel, "H2O", 2);
        ASSERT_TRUE(water);
        EXPECT_NEAR(water->iGetHt(2), c.fullHeight / 2, 1);
        vessel.iDelete(true);
    }
}

// A gas has no surface: a bottle of chlorine showed a liquid's surface line at its bottom.
// And a mist shows over the solid it comes with, however little of it there is yet.
TEST_F(ContainerContentsTest, AGasDrawsNoSurfaceAndAMistShowsOverATrace) {
    iDevice& bottle = standing("GasBottle", {400, 560});
    add(bottle, "Cl2", 0.6);
    frames(30);
    const iSub* gas = layerOf(bottle, "Cl2", 3);
    ASSERT_TRUE(gas);
    EXPECT_FALSE(gas->find("SubSurface")->isShown());

    iDevice& beaker = standing("Beaker1", {700, 560});
    add(beaker, "S", 0.001);
    frames(30);
    cMatter* sulfur = record(beaker, "S", 1);
    ASSERT_TRUE(sulfur);
    sulfur->cDoMist(true, 0xFFFF00);
    frames(20);
    const iSub* trace = layerOf(beaker, "S", 1);
    ASSERT_TRUE(trace);
    EXPECT_TRUE(trace->find("movMist")->isShown());
}

TEST_F(ContainerContentsTest, LabelsShowMassThenTemperature) {
    iDevice& beaker = standing("Beaker1", {400, 560});
    add(beaker, "H2O", 100);
    frames(3);
    EXPECT_TRUE(beaker.label->lines().empty()) << "labels off: no lines";
    labels.shown = true;
    labels.type = 1;
    frames(1);
    auto water = [&]() -> const iLabelBg* {
        for (const iLabelBg* line : beaker.label->lines())
            if (line->nameText() == QString::fromUtf8("H₂O")) return line;
        return nullptr;
    };
    ASSERT_NE(water(), nullptr);
    EXPECT_EQ(water()->valueText(), "100");
    EXPECT_EQ(water()->nameColor(), 0x5AAEFFu) << "liquids are named in blue";
    labels.type = 4;
    frames(1);
    EXPECT_EQ(water()->valueText(), "25");
}

// A column whose values change is drawn as a column made fresh for the new values would be.
TEST_F(ContainerContentsTest, ALabelColumnRedrawsWhatChanged) {
    iDevice& changing = standing("Beaker1", {300, 560});
    iDevice& fresh = standing("Beaker1", {600, 560});
    add(changing, "H2O", 100);
    add(changing, "Cu", 4);
    add(fresh, "H2O", 100);
    labels.shown = true;
    labels.type = 1;
    frames(2);
    // The column alone, drawn where it stands on the stage.
    const auto columnOf = [](const iDevice& v) {
        const QRect box = v.label->bounds().toAlignedRect();
        QImage column(box.size(), QImage::Format_ARGB32_Premultiplied);
        column.fill(Qt::transparent);
        QPainter p(&column);
        p.setTransform(v.label->parent()->stageTransform() *
                       QTransform::fromTranslate(-box.left(), -box.top()));
        Renderer::paint(p, *v.label);
        return column;
    };
    const QImage before = columnOf(changing);
    add(changing, "H2O", 50);
    add(fresh, "H2O", 50);
    add(fresh, "Cu", 4);
    frames(2);
    shot();
    EXPECT_NE(columnOf(changing), before) << "the new mass is shown";
    EXPECT_EQ(columnOf(changing), columnOf(fresh));
}

TEST_F(ContainerContentsTest, HydrogenInAWarmGasBottleOfAirBurstsIt) {
    world.sTemp = 30;
    iDevice& bottle = standing("GasBottle", {500, 560});
    frames(2);
    add(bottle, "H2", 0.05, 30);
    frames(40);
    EXPECT_TRUE(bottle.iIsExp);
    EXPECT_FALSE(bottle.iLife);
    EXPECT_TRUE(bottle.iExp->visible) << "the remains stay on the bench";
    EXPECT_FALSE(bottle.iD->visible);
    EXPECT_FALSE(bottle.device->cLife);
    EXPECT_EQ(std::count_if(lab->myReport->dlist.begin(), lab->myReport->dlist.end(),
                            [](const iReportQuery& q) { return q.iAction == ActionType::EXPLODE; }),
              1);
    lab->iClear(1);
    EXPECT_EQ(bottle.parent(), nullptr) << "the clean-up takes the remains away";
}

// The steam of water that boils away stops with the water; only the layer that asked for an
// effect could stop it, and once gone it never did.
TEST_F(ContainerContentsTest, SteamStopsWhenTheWaterHasBoiledAway) {
    iDevice& beaker = standing("Beaker1", {500, 560});
    add(beaker, "H2O", 20, 99);
    frames(3);
    for (int i = 0; i < 30; ++i) {
        if (cMatter* water = record(beaker, "H2O", 2)) water->cEva = 0.3;
        frames(1);
    }
    ASSERT_EQ(beaker.iEffect, "Smoke");
    record(beaker, "H2O", 2)->cMass = 0;
    frames(30);
    EXPECT_NE(beaker.iEffect, "Smoke");
}

// Steam that began faintly, while the water warmed slowly, grows as it comes to the boil.
TEST_F(ContainerContentsTest, FaintSteamGrowsWithTheHeat) {
    iDevice& beaker = standing("Beaker1", {500, 560});
    add(beaker, "H2O", 20, 99);
    frames(3);
    auto steamFor = [&](double eva) {
        for (int i = 0; i < 30; ++i) {
            if (cMatter* water = record(beaker, "H2O", 2)) water->cEva = eva;
            frames(1);
        }
        return beaker.iEffectClip->alpha;
    };
    EXPECT_NEAR(steamFor(0.005), 0.02, 1e-9);
    ASSERT_EQ(beaker.iEffect, "Smoke");
    EXPECT_EQ(steamFor(0.3), 1);
}

TEST_F(ContainerContentsTest, WithExplosionsOffAFlaggedContainerStays) {
    world.sExp = false;
    iDevice& beaker = standing("Beaker1", {500, 560});
    beaker.device->cMt->cIsExp = true;
    frames(3);
    EXPECT_TRUE(beaker.iLife);
    EXPECT_FALSE(beaker.iIsExp);
}

TEST_F(ContainerContentsTest, ALayerWhoseRecordDiedSinceTheLastStepLeavesAtTheNextLayout) {
    iDevice& beaker = standing("Beaker1", {400, 560});
    add(beaker, "H2O", 50);
    add(beaker, "NaCl", 5, 25);
    frames(45);
    cMatter* water = record(beaker, "H2O", 2);
    ASSERT_TRUE(water && layerOf(beaker, "H2O", 2));
    const std::string serial = water->cSignReturn();
    water->cLife = false; // dies after the stack was published, as a reaction can make it
    for (int i = 0; i < world.sCircle; ++i) lab->iProg();
    ASSERT_EQ(beaker.iBox.count(serial), 1u);
    EXPECT_EQ(beaker.iBox.at(serial), nullptr) << "the layer left at the layout";
}
