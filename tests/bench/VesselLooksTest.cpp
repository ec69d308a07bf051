#include "tests/fixtures/ContainerFixture.h"

#include "bench/VesselShape.h"
#include "bench/iSub.h"

#include <algorithm>

namespace {

const std::vector<std::string> kTypes{"Beaker1",   "Beaker2", "Awl",   "Awl2", "Boiler", "Boiler2",
                                      "GasBottle", "TT",      "Watch", "Bowl", "Funnel"};

// The average colour of the stage picture in a box.
QColor average(const QImage& image, QRectF box) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int yy = static_cast<int>(box.top()); yy < box.bottom(); ++yy)
        for (int xx = static_cast<int>(box.left()); xx < box.right(); ++xx) {
            const QColor c = image.pixelColor(xx, yy);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return n ? QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n))
             : QColor();
}

} // namespace

class VesselLooksTest : public ContainerFixture {
  protected:
    // Every type in a row across the front of the desk.
    std::vector<iDevice*> row() {
        std::vector<iDevice*> all;
        for (size_t i = 0; i < kTypes.size(); ++i)
            all.push_back(&standing(kTypes[i], QPointF(50 + i * 92.0, 560 + (i % 2) * 150)));
        return all;
    }
};

TEST_F(VesselLooksTest, ASolutionTintsTheInsideOfTheVessel) {
    auto vessels = row();
    frames(3);
    const QImage empty = shot();
    keep(empty, "vessels-empty");
    for (iDevice* v : vessels) add(*v, "H2O", v->device->cVol * 0.5);
    frames(30);
    keep(shot(), "vessels-water");
    for (iDevice* v : vessels) add(*v, "KMnO4", v->device->cVol * 0.06);
    frames(300);
    const QImage blue = shot();
    keep(blue, "vessels-solution");
    labels.shown = true;
    for (size_t i = 0; i < vessels.size(); ++i) {
        if (i % 2) vessels[i]->iSetLid(true);
        else
            vessels[i]->iLidUp();
    }
    frames(2);
    keep(shot(), "vessels-lids-labels");
    // In the first beaker, a little above its bottom.
    const QRectF inside(vessels[0]->x - 20, vessels[0]->y - 40, 40, 12);
    const QColor before = average(empty, inside), after = average(blue, inside);
    auto purple = [](QColor c) { return c.red() + c.blue() - 2 * c.green(); };
    EXPECT_GT(purple(after), purple(before) + 40) << "permanganate solution is purple";
}

TEST_F(VesselLooksTest, EffectsPrecipitateAndExplosionsAreDrawn) {
    auto vessels = row();
    for (iDevice* v : vessels) add(*v, "H2O", v->device->cVol * 0.4);
    frames(25);
    auto signal = [&](auto set) {
        for (iDevice* v : vessels)
            if (cMatter* water = record(*v, "H2O", 2)) set(*v, *water);
    };
    for (iDevice* v : vessels) {
        add(*v, "CuSO4", 1);
        add(*v, "NaOH", 1);
    }
    frames(100); // while the salts still react
    for (iDevice* v : vessels) {
        const bool shown = std::any_of(v->iBox.begin(), v->iBox.end(), [](const auto& entry) {
            return entry.second && entry.second->find("movPre")->visible;
        });
        EXPECT_TRUE(shown) << v->iType << ": copper hydroxide precipitates from the solution";
    }
    keep(shot(), "vessels-precipitate");
    for (iDevice* v : vessels) add(*v, "S", 3);
    frames(21);
    for (int i = 0; i < 60; ++i) {
        for (iDevice* v : vessels)
            if (cMatter* s = record(*v, "S", 1)) {
                s->cIsIgn = true;
                s->cIgnCol = 0x5fa8ff;
                s->cIgnAlp = 1;
            }
        frames(1);
    }
    keep(shot(), "vessels-burning");
    for (iDevice* v : vessels) {
        EXPECT_EQ(v->iEffect, "Glow") << v->iType;
        v->device->cClear();
    }
    frames(45);
    for (iDevice* v : vessels) add(*v, "H2O", v->device->cVol * 0.4, 99);
    frames(21);
    for (int i = 0; i < 40; ++i) {
        signal([](iDevice&, cMatter& w) { w.cEva = 0.3; });
        frames(1);
    }
    keep(shot(), "vessels-steaming");
    for (iDevice* v : vessels) EXPECT_EQ(v->iEffect, "Smoke") << v->iType;
    for (size_t i = 0; i < vessels.size(); ++i) {
        vessels[i]->device->cMt->cIsExp = true;
        vessels[i]->device->cMt->cIsGExp = i % 2;
    }
    frames(40);
    keep(shot(), "vessels-exploded");
    for (iDevice* v : vessels) EXPECT_TRUE(v->iIsExp);
}
