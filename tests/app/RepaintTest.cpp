// Drawing only what changed: the areas found must cover every pixel that differs.
#include "platform/gui/Clip.h"
#include "platform/gui/DamageTracker.h"
#include "platform/gui/Renderer.h"
#include "tests/fixtures/AppFixture.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <random>

namespace {

// A square whose colour is its own state, not a display property.
class Patch : public DisplayObject {
  public:
    // Tests set this directly and tell the tracker nothing. The bounds stay the same too, so the
    // change shows only in what paint draws.
    QColor color = Qt::red;
    QRectF ownBounds() const override { return QRectF(0, 0, 20, 20); }
    void paint(QPainter& p) const override { p.fillRect(ownBounds(), color); }
};

// A picture of the stage kept up to date the way the window keeps it: only the changed
// areas are painted again.
class Screen {
  public:
    // Starts from one full drawing, which repaint then only patches. The stage is held by
    // reference and must outlive the screen.
    Screen(const Stage& stage, double scale)
        : stage_(stage), scale_(QTransform::fromScale(scale, scale)),
          image_(Renderer::picture(stage, scale)) {
        // The result is dropped on purpose: this call makes the state just drawn the one that
        // later changes are measured against.
        tracker_.changes(stage, scale_);
    }
    void repaint() {
        // Each call to changes also moves the comparison on to the present state, so the areas it
        // returns must be painted now; the next call will not report them again.
        const QRegion region =
            DamageTracker::region(tracker_.changes(stage_, scale_), scale_, image_.rect());
        QPainter p(&image_);
        Renderer::paintRegion(p, stage_, region, scale_);
    }
    // Pixels that differ from a full drawing by more than a rounding step.
    int stalePixels() const {
        const QImage full = Renderer::picture(stage_, scale_.m11());
        int stale = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                const QRgb a = full.pixel(x, y), b = image_.pixel(x, y);
                // The limit is for each colour channel: a difference of 3 passes and one of 4
                // makes the pixel stale. A pixel counts once however many channels differ.
                if (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3 ||
                    std::abs(qBlue(a) - qBlue(b)) > 3)
                    ++stale;
            }
        return stale;
    }

  private:
    const Stage& stage_;
    QTransform scale_; // stage units to pixels
    QImage image_;
    DamageTracker tracker_;
};

} // namespace

TEST(DamageTrackerTest, GivesOldAndNewBoundsOfWhatChanged) {
    auto stage = std::make_shared<Stage>();
    auto group = std::make_shared<DisplayObject>("group");
    auto patch = std::make_shared<Patch>();
    group->addChild(patch);
    stage->addChild(group);
    DamageTracker tracker;
    // The first call only sets the starting state, so its result is not looked at.
    tracker.changes(*stage);
    EXPECT_TRUE(tracker.changes(*stage).empty()) << "a still stage has nothing to draw";

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<QRectF> areas;
    };
    // The cases run in order on one stage, each starting from what the last one left. After the
    // first case the square stays at x 100, so the later ones expect QRectF(100, 0, 20, 20). Where
    // old and new bounds are the same, the area is listed once.
    const std::vector<Case> cases{
        {"the parent moves",
         [&] { group->x = 100; },
         {QRectF(0, 0, 20, 20), QRectF(100, 0, 20, 20)}},
        {"its own drawing changes", [&] { patch->color = Qt::green; }, {QRectF(100, 0, 20, 20)}},
        {"it fades", [&] { patch->alpha = 0.5; }, {QRectF(100, 0, 20, 20)}},
        {"it is tinted", [&] { group->tint.red = 0.5; }, {QRectF(100, 0, 20, 20)}},
        {"it is hidden", [&] { patch->visible = false; }, {QRectF(100, 0, 20, 20)}},
        {"it comes back", [&] { patch->visible = true; }, {QRectF(100, 0, 20, 20)}},
        {"it is removed", [&] { group->removeChild(patch); }, {QRectF(100, 0, 20, 20)}},
        {"nothing changes", [] {}, {}},
    };
    for (const Case& c : cases) {
        c.change();
        auto areas = tracker.changes(*stage);
        EXPECT_EQ(areas, c.areas) << c.what;
    }
}

TEST(DamageTrackerTest, ABlurSpreadsAChangeInsideIt) {
    auto stage = std::make_shared<Stage>();
    auto group = std::make_shared<DisplayObject>("group");
    auto patch = std::make_shared<Patch>();
    group->blur = 4;
    group->addChild(patch);
    stage->addChild(group);
    DamageTracker tracker;
    tracker.changes(*stage);
    patch->color = Qt::blue;
    // The blur of 4 widens the area by 8 on every side: the corner goes from 0 to -8 and the side
    // from 20 to 20 + 2 * 8 = 36.
    EXPECT_EQ(tracker.changes(*stage), std::vector<QRectF>{QRectF(-8, -8, 36, 36)});
}

class RepaintAppTest : public AppFixture, public ::testing::WithParamInterface<double> {};

// At 1.25 the edges of an area can fall between pixels, for example 1 unit at 1.25 pixels, which a
// scale of 1 does not show for whole coordinates.
INSTANTIATE_TEST_SUITE_P(AtScales, RepaintAppTest, ::testing::Values(1.0, 1.25));

TEST_P(RepaintAppTest, RepaintingOnlyTheChangesLeavesNoStalePixels) {
    start();
    frames(130);
    Screen screen(*stage, GetParam());
    std::mt19937 random(17);
    std::uniform_real_distribution<double> across(0, Stage::kWidth), down(0, Stage::kHeight);
    const std::vector<QPointF> buttons{{72, 697}, {184, 697}, {296, 697}, {897, 46}, {975, 46}};
    for (int round = 0; round < 24; ++round) {
        // Rounds 2, 5, 8 and so on touch any point of the stage, 8 of the 24; the other 16 pick
        // from the fixed points.
        const QPointF at = round % 3 == 2 ? QPointF(across(random), down(random))
                                          : buttons[random() % buttons.size()];
        stage->touchBegin(0, at);
        for (int f = 0; f < 4; ++f) {
            // The drag starts with no movement at f = 0 and reaches (45, 30) at f = 3, the same
            // offset at which the touch ends.
            stage->touchMove(0, at + QPointF(f * 15, f * 10));
            frames(1);
            screen.repaint();
        }
        stage->touchEnd(0, at + QPointF(45, 30));
        for (int f = 0; f < 12; ++f) {
            frames(1);
            screen.repaint();
        }
        // The picture is never drawn afresh between rounds, so an area missed in one of the 16
        // repaints stays wrong until something paints over it. One full comparison a round is
        // enough to find what is left.
        ASSERT_EQ(screen.stalePixels(), 0) << "after touching " << at.x() << " " << at.y();
    }
}
