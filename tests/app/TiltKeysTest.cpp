// The arrow keys stand in for the accelerometer on a desktop: a held key tilts the bench on
// every frame, smoothed, and letting go levels it again without a jump.
#include "tests/fixtures/AppFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using Arrow = Accelerometer::Arrow;

} // namespace

class TiltKeysTest : public AppFixture {
  protected:
    void SetUp() override {
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        start();
        frames(AppRoot::kIntroFrames + 2);
    }
    iLab& bench() { return *root->myLab; }
    // The desk picture's shift, which follows the smoothed tilt.
    QPointF desk() {
        const DisplayObject* bmp = bench().iDsk->child("Bmp");
        return {bmp->x, bmp->y};
    }
};

TEST_F(TiltKeysTest, AHeldArrowTiltsSmoothlyAndLettingGoLevelsWithoutAJump) {
    constexpr double kHeld = 0.5, kFactor = 0.25, kTiny = 1e-9;
    tilt.key(Arrow::Left, true);
    double before = bench().rollingX;
    for (int f = 0; f < 40; ++f) {
        frames(1);
        const double now = bench().rollingX;
        ASSERT_GT(now, before) << "frame " << f << ": it keeps tilting while held";
        EXPECT_NEAR(now - before, kFactor * (kHeld - before), kTiny) << "the smoothing";
        before = now;
    }
    EXPECT_NEAR(bench().rollingX, kHeld, 0.001);
    EXPECT_EQ(bench().rollingY, 0);

    tilt.key(Arrow::Left, false);
    QPointF deskBefore = desk();
    for (int f = 0; f < 40; ++f) {
        frames(1);
        const double now = bench().rollingX;
        ASSERT_LT(now, before) << "frame " << f << ": it levels after the release";
        EXPECT_NEAR(before - now, kFactor * before, kTiny) << "no jump";
        EXPECT_LE(std::abs(desk().x() - deskBefore.x()), kFactor * kHeld * 30 + kTiny);
        before = now;
        deskBefore = desk();
    }
    EXPECT_LT(std::abs(bench().rollingX), 0.001);
    frames(60);
    const QPointF rest = desk();
    frames(5);
    EXPECT_EQ(desk(), rest) << "level readings stop once the bench has settled";
}

int held(const std::vector<Accelerometer::Arrow>& keys, Accelerometer::Arrow arrow) {
    return static_cast<int>(std::count(keys.begin(), keys.end(), arrow));
}

// Which way a shift of the desk went along an axis, in stage units: 1, -1 or 0.
int way(double shift) {
    return shift > 1 ? 1 : shift < -1 ? -1 : 0;
}

TEST_F(TiltKeysTest, HeldArrowsTiltOnEachAxisTheirWay) {
    struct Case {
        std::vector<Arrow> held;
        double x, y; // the reading they stand for, in g
    };
    // The bench slides toward the edge the arrows lower, on both axes alike: Right moved it
    // left while Down moved it down.
    const Case cases[] = {
        {{Arrow::Left}, 0.5, 0},
        {{Arrow::Up}, 0, -0.5},
        {{Arrow::Right, Arrow::Down}, -0.5, 0.5},
        {{Arrow::Left, Arrow::Up}, 0.5, -0.5},
        {{Arrow::Left, Arrow::Right}, 0, 0},
    };
    for (const Case& c : cases) {
        const QPointF level = desk();
        for (Arrow a : c.held) tilt.key(a, true);
        frames(60);
        EXPECT_NEAR(bench().rollingX, c.x, 0.001);
        EXPECT_NEAR(bench().rollingY, c.y, 0.001);
        const QPointF slid = desk() - level;
        EXPECT_EQ(way(slid.x()), held(c.held, Arrow::Right) - held(c.held, Arrow::Left));
        EXPECT_EQ(way(slid.y()), held(c.held, Arrow::Down) - held(c.held, Arrow::Up));
        for (Arrow a : c.held) tilt.key(a, false);
        frames(60);
    }
}
