/*
 * Draws vessels of every type on the desk, fills them, runs frames and judges the result by the
 * pixels of stage pictures or by the effect state of the vessels. Most checks compare a picture
 * taken before a change with one taken after it, so vessels must stay where they are between the
 * two. The helpers reduce a region to one average colour or to its most changed row, which lets
 * the tests use margins where exact pixels would be brittle.
 */
#include "tests/fixtures/ContainerFixture.h"

#include "bench/ContentsLayer.h"
#include "bench/VesselShape.h"
#include "bench/iSub.h"

#include <algorithm>

namespace {

// The order counts: tests pick vessels by index, with 0 for Beaker1 and 9 for Bowl, and treat odd
// and even places differently.
const std::vector<std::string> kTypes{"Beaker1",   "Beaker2", "Awl",   "Awl2", "Boiler", "Boiler2",
                                      "GasBottle", "TT",      "Watch", "Bowl", "Funnel"};

// The average colour of the stage picture in a box.
QColor average(const QImage& image, QRectF box) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    // The start is cut to a whole pixel and the end is compared as a fraction, so a box from 10.6
    // to 12.2 takes in columns 10, 11 and 12.
    for (int yy = static_cast<int>(box.top()); yy < box.bottom(); ++yy)
        for (int xx = static_cast<int>(box.left()); xx < box.right(); ++xx) {
            const QColor c = image.pixelColor(xx, yy);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    // A box without pixels gives an invalid colour instead of a division by zero; its channels
    // read as 0, like black.
    return n ? QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n))
             : QColor();
}

// The plainest line across a box where two pictures differ: the largest mean change along a
// row, over the pixels of that row that changed at all (red, green and blue summed, 0 to 765).
double strongestRow(const QImage& a, const QImage& b, QRectF box) {
    double best = 0;
    for (int yy = static_cast<int>(box.top()); yy < box.bottom(); ++yy) {
        double sum = 0;
        int n = 0;
        for (int xx = static_cast<int>(box.left()); xx < box.right(); ++xx) {
            const QColor c = a.pixelColor(xx, yy), d = b.pixelColor(xx, yy);
            const int change = std::abs(c.red() - d.red()) + std::abs(c.green() - d.green()) +
                               std::abs(c.blue() - d.blue());
            // Changes of 3 or less count as noise. Unchanged pixels stay out of the mean: 10
            // pixels changed by 240 in a row of 100 score 240, not 24, so a narrow vessel is
            // judged like a wide one.
            if (change > 3) {
                sum += change;
                ++n;
            }
        }
        // A row needs at least 6 changed pixels, so a few stray ones can't win.
        if (n > 5) best = std::max(best, sum / n);
    }
    return best;
}

// Where the inside of a vessel is on the stage.
QRectF insideOnStage(const iDevice& v) {
    // The bounds are in the container's own coordinates. Mapping two opposite corners is enough
    // for a scaled or shifted vessel, but not for a turned one.
    const QRectF inside = v.iCtn->inside().boundingRect();
    return QRectF(v.iCtn->localToStage(inside.topLeft()),
                  v.iCtn->localToStage(inside.bottomRight()));
}

} // namespace

class VesselLooksTest : public ContainerFixture {
  protected:
    // Every type in a row across the front of the desk.
    std::vector<iDevice*> row() {
        std::vector<iDevice*> all;
        // Vessels stand 92 apart, and odd ones 150 lower, which leaves room for the wide types:
        // number 3 is at (326, 710), number 10 at (970, 560).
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
    // Amounts follow each vessel's volume, so large and small ones end up equally strong: a volume
    // of 100 gets 50 of water and later 6 of permanganate.
    for (iDevice* v : vessels) add(*v, "H2O", v->device->cVol * 0.5);
    frames(30);
    keep(shot(), "vessels-water");
    for (iDevice* v : vessels) add(*v, "KMnO4", v->device->cVol * 0.06);
    frames(300);
    const QImage blue = shot();
    keep(blue, "vessels-solution");
    // Labels and lids come on only after the picture used for the colour check is taken, so they
    // can't disturb it.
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
    // Zero for any grey, and higher the more red and blue outweigh green: (200, 100, 180) gives
    // 180. Brightness alone therefore doesn't pass for a tint.
    auto purple = [](QColor c) { return c.red() + c.blue() - 2 * c.green(); };
    EXPECT_GT(purple(after), purple(before) + 40) << "permanganate solution is purple";
}

TEST_F(VesselLooksTest, EffectsPrecipitateAndExplosionsAreDrawn) {
    auto vessels = row();
    for (iDevice* v : vessels) add(*v, "H2O", v->device->cVol * 0.4);
    frames(25);
    // Changes the liquid water record of each vessel and passes over a vessel that has none left.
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
    // The burning flags are written again ahead of each frame, so they stand for all 60 frames
    // even if the simulation clears them or the record is replaced.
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
        // Empties the vessels so that the steaming stage starts without the sulfur and salts; the
        // 45 frames that follow give the old look time to go.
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
        // Every vessel explodes, and the odd ones have the gas flag set too, so one picture shows
        // both kinds.
        vessels[i]->device->cMt->cIsExp = true;
        vessels[i]->device->cMt->cIsGExp = i % 2;
    }
    frames(40);
    keep(shot(), "vessels-exploded");
    for (iDevice* v : vessels) EXPECT_TRUE(v->iIsExp);
}

TEST_F(VesselLooksTest, WaterShowsItsSurfaceInEveryVessel) {
    auto vessels = row();
    frames(3);
    const QImage empty = shot();
    // A vessel that holds less than 50 gets only its own volume, so it is full and not overfilled.
    for (iDevice* v : vessels) add(*v, "H2O", std::min(50.0, v->device->cVol));
    frames(60);
    const QImage water = shot();
    keep(water, "vessels-50ml-water");
    // A dish filled to its brim shows the surface at the brim.
    for (iDevice* v : vessels)
        EXPECT_GT(strongestRow(empty, water, insideOnStage(*v)), 200) << v->iType;
    // The water reaches the walls of a dish wider than a band.
    const iDevice& dish = *vessels[9];
    // A patch 6 by 6 in the bowl's own coordinates, mapped to the stage by its corners.
    const QRectF nearWall(dish.iCtn->localToStage(QPointF(-57, -36)),
                          dish.iCtn->localToStage(QPointF(-51, -30)));
    const QColor before = average(empty, nearWall), after = average(water, nearWall);
    // The three channels are summed, so 30 means about 10 levels lighter in each.
    EXPECT_GT(after.red() + after.green() + after.blue(),
              before.red() + before.green() + before.blue() + 30);
}

TEST_F(VesselLooksTest, ASolutionIsAsColouredAsItIsStrong) {
    struct Case {
        const char* solute; // none: plain water
        double grams;       // in 40 g of water
    };
    // By mass the solutions are about 23 per cent salt, then 1.2, 7 and 27 per cent copper
    // sulfate: 3 g in 43 g is 7 per cent. The index of a case is also that of its beaker and of
    // its colour in middle.
    const Case cases[] = {{nullptr, 0}, {"NaCl", 12}, {"CuSO4", 0.5}, {"CuSO4", 3}, {"CuSO4", 15}};
    std::vector<iDevice*> beakers;
    for (size_t i = 0; i < std::size(cases); ++i) {
        beakers.push_back(&standing("Beaker2", QPointF(120 + i * 150.0, 560)));
        add(*beakers.back(), "H2O", 40);
    }
    frames(5);
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].solute) add(*beakers[i], cases[i].solute, cases[i].grams);
    frames(400);
    const QImage picture = shot();
    keep(picture, "solutions-by-strength");
    std::vector<QColor> middle; // the middle of each beaker's contents
    for (iDevice* v : beakers)
        middle.push_back(average(picture, QRectF(v->x - 15, v->y - 24, 30, 10)));
    // Zero for a grey, so it measures the tint apart from the brightness.
    auto blue = [&middle](size_t i) { return middle[i].blue() - middle[i].red(); };
    const QColor water = middle[0], salt = middle[1];
    EXPECT_LE(std::abs(salt.red() - water.red()) + std::abs(salt.green() - water.green()) +
                  std::abs(salt.blue() - water.blue()),
              8)
        << "a colourless salt leaves the water as it was";
    EXPECT_GT(blue(2), blue(0) + 4) << "a trace of copper sulfate is faintly blue";
    EXPECT_GT(blue(3), blue(2) + 10);
    EXPECT_GT(blue(3), blue(0) + 20) << "a few per cent is plainly blue";
    EXPECT_GT(blue(4), blue(3) + 6) << "a saturated solution is deepest";
}
