/*
 * Exercises the display tree without a window: touches, keys and frames are fed straight to a
 * Stage, and the tests compare recorded events, positions or pixels of a rendered picture. Squares
 * of known size serve as touch targets, so each expected hit follows from plain arithmetic.
 * Handlers and clips advance only when tick() is called, which makes the number of frames in a
 * test exact. Objects are held by shared pointers, and adding one to a parent takes it from the
 * parent it had.
 */
#include "platform/gui/Clip.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "platform/gui/TextField.h"

#include <gtest/gtest.h>

namespace {

// A filled square of a colour, centred on its origin.
class Square : public DisplayObject {
  public:
    Square(std::string name, double half, QColor color = Qt::white)
        : DisplayObject(std::move(name)), half_(half), color_(color) {}
    QRectF ownBounds() const override { return QRectF(-half_, -half_, 2 * half_, 2 * half_); }
    void paint(QPainter& p) const override { p.fillRect(ownBounds(), color_); }

  private:
    double half_;
    QColor color_;
};

// With the default half of 10, a square at (100, 100) covers 90 to 110 both ways; the touch points
// in the tests are picked from that.
std::shared_ptr<Square> square(const char* name, QPointF at, double half = 10) {
    auto s = std::make_shared<Square>(name, half);
    s->x = at.x();
    s->y = at.y();
    return s;
}

class StageTest : public ::testing::Test {
  protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::vector<std::string> events;

    // Notes which handler ran and which object was touched: "group:above" is the handler on the
    // group, called for a touch that landed on above. Handlers capture the fixture, so they write
    // to the events of the running test.
    void record(DisplayObject& o, TouchKind kind, const std::string& what) {
        o.on(kind, [this, what](const TouchEvent& e) {
            events.push_back(what + ":" + (e.target ? e.target->name : "?"));
        });
    }
};

} // namespace

TEST_F(StageTest, TouchesReachTheTopmostTakerAndBubbleUp) {
    auto group = std::make_shared<DisplayObject>("group");
    auto below = square("below", {100, 100});
    auto above = square("above", {100, 100});
    group->addChild(below);
    group->addChild(above);
    stage->addChild(group);
    record(*group, TouchKind::Begin, "group");
    record(*stage, TouchKind::Begin, "stage");
    stage->touchBegin(3, {100, 100});
    // The group comes before the stage, so the event travels from the inside out. Nothing is
    // recorded for below, as it has no handler of its own.
    EXPECT_EQ(events, (std::vector<std::string>{"group:above", "stage:above"}));

    above->touchEnabled = false; // transparent: the square below takes it
    EXPECT_EQ(stage->targetAt({100, 100}), below.get());
    group->touchChildren = false; // the group keeps its children's touches
    EXPECT_EQ(stage->targetAt({100, 100}), group.get());
    // With nothing visible at the point, the stage itself is the target instead of a null pointer.
    group->visible = false;
    EXPECT_EQ(stage->targetAt({100, 100}), stage.get());
}

TEST_F(StageTest, ClickNeedsPressAndReleaseOnTheSameObject) {
    auto a = square("a", {100, 100});
    auto b = square("b", {300, 100});
    stage->addChild(a);
    stage->addChild(b);
    record(*a, TouchKind::Click, "click");
    record(*b, TouchKind::Release, "release");
    stage->touchBegin(0, {100, 100});
    // The finger went down on a and comes up on b: b gets the release, and neither gets a click.
    stage->touchEnd(0, {300, 100});
    EXPECT_EQ(events, std::vector<std::string>{"release:b"});
    events.clear();
    stage->touchBegin(0, {100, 100});
    // (105, 95) is still within the 90 to 110 of a, so a small slip of the finger keeps the click.
    stage->touchEnd(0, {105, 95});
    EXPECT_EQ(events, std::vector<std::string>{"click:a"});
    events.clear();
    stage->touchBegin(1, {100, 100}); // other fingers make no clicks
    stage->touchEnd(1, {100, 100});
    EXPECT_TRUE(events.empty());
}

TEST_F(StageTest, DragFollowsTheFingerWithinItsRectangle) {
    auto a = square("a", {100, 100});
    stage->addChild(a);
    // Pressed 10 to the right of the centre. The drag keeps that offset, so a finger at (160, 150)
    // puts the square at (150, 150).
    stage->touchBegin(0, {110, 100});
    stage->startDrag(*a, false, QRectF(0, 0, 200, 200));
    stage->touchMove(0, {160, 150});
    EXPECT_EQ(QPointF(a->x, a->y), QPointF(150, 150)) << "the grip offset is kept";
    // Less the grip, the finger asks for (890, -50), and each axis is held on its own to 200 and
    // 0. The rectangle limits the square's origin, not its edges, which may stick out by 10.
    stage->touchMove(0, {900, -50});
    EXPECT_EQ(QPointF(a->x, a->y), QPointF(200, 0)) << "held inside the rectangle";
    stage->stopDrag();
    stage->touchMove(0, {10, 10});
    EXPECT_EQ(QPointF(a->x, a->y), QPointF(200, 0));
    // The pointer is followed even when nothing is dragged.
    EXPECT_EQ(stage->pointer(), QPointF(10, 10));
}

TEST_F(StageTest, FrameHandlersMayComeAndGoFromInsideAHandler) {
    std::vector<std::string> ran;
    // Declared ahead of the first handler, which captures it by reference and so sees the number
    // assigned to it later.
    int second = 0;
    const int first = stage->addFrameHandler([&] {
        ran.emplace_back("first");
        stage->removeFrameHandler(second);
        stage->addFrameHandler([&] { ran.emplace_back("late"); });
    });
    second = stage->addFrameHandler([&] { ran.emplace_back("second"); });
    stage->tick();
    EXPECT_EQ(ran, std::vector<std::string>{"first"}) << "removed before its turn; added for later";
    // Each run of the first handler adds another late one, so it is removed to leave exactly one
    // for the next tick.
    stage->removeFrameHandler(first);
    ran.clear();
    stage->tick();
    EXPECT_EQ(ran, std::vector<std::string>{"late"});
    int count = 0;
    // The condition is asked once a tick and dropped when it holds: five ticks leave the count at
    // 3.
    stage->runUntil([&] { return ++count == 3; });
    for (int i = 0; i < 5; ++i) stage->tick();
    EXPECT_EQ(count, 3);
}

TEST(ClipTest, FramesLabelsAndScripts) {
    auto stage = std::make_shared<Stage>();
    auto clip = std::make_shared<Clip>("clip", 5);
    stage->addChild(clip);
    clip->setLabel("open", 3);
    std::vector<int> entered;
    for (int f = 1; f <= 5; ++f) clip->setScript(f, [&entered, f] { entered.push_back(f); });
    // Replaces the script the loop gave frame 4; otherwise 4 would be entered twice in the list.
    // The raw pointer avoids a cycle, since a clip that held a shared pointer to itself in its own
    // script would never be freed.
    clip->setScript(4, [raw = clip.get(), &entered] {
        entered.push_back(4);
        raw->stop();
    });
    clip->gotoAndPlay("open");
    stage->tick();
    stage->tick();
    // The jump lands on 3, the first tick goes on to 4, whose script stops the clip, and the
    // second tick then enters nothing.
    EXPECT_EQ(entered, (std::vector<int>{3, 4}));
    EXPECT_EQ(clip->currentFrame(), 4);
    // A label holds for the frames after it as well: frame 4 is still under the one set at 3.
    EXPECT_EQ(clip->currentLabel(), "open");
    clip->gotoAndPlay(5);
    stage->tick();
    EXPECT_EQ(clip->currentFrame(), 1) << "a playing clip wraps to its first frame";
    // Frames run from 1 to 5, so 99 is held to the last one. An unknown label leaves the clip
    // where it is.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 5);
    clip->gotoAndStop("no such label");
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST(DisplayObjectTest, BoundsInAnySpaceAndOverlap) {
    auto stage = std::make_shared<Stage>();
    auto parent = std::make_shared<DisplayObject>("parent");
    parent->x = 100;
    parent->scaleX = parent->scaleY = 2;
    auto child = square("child", {10, 0}, 5);
    parent->addChild(child);
    stage->addChild(parent);
    // The child spans 5 to 15 in its parent, and the parent doubles that and adds 100, giving 110
    // to 130 across and -10 to 10 down.
    EXPECT_EQ(child->bounds(), QRectF(110, -10, 20, 20));
    EXPECT_EQ(child->bounds(parent.get()), QRectF(5, -5, 10, 10));
    EXPECT_TRUE(child->hitTestPoint({125, 5}));
    // Reaches from 129 to 141 and so overlaps the child, which ends at 130. Moved to 140 it starts
    // at 134 and is clear of it.
    auto other = square("other", {135, 0}, 6);
    stage->addChild(other);
    EXPECT_TRUE(child->hitTestObject(*other));
    other->x = 140;
    EXPECT_FALSE(child->hitTestObject(*other));

    parent->moveToTop(child); // a lone child stays
    stage->moveToTop(parent);
    EXPECT_EQ(stage->children().back(), parent);
    parent->addChild(other); // moving an object takes it from its old parent
    EXPECT_EQ(stage->children().size(), 1u);
    EXPECT_EQ(other->parent(), parent.get());
    // The search goes below the direct children, as other is now inside parent.
    EXPECT_EQ(stage->find("other"), other.get());
}

TEST(RendererTest, OpacityTintAndVisibilityShowInThePicture) {
    auto stage = std::make_shared<Stage>();
    auto red = std::make_shared<Square>("red", 50, QColor(255, 0, 0));
    red->x = 100;
    red->y = 100;
    auto tinted = std::make_shared<Square>("tinted", 50, QColor(200, 200, 200));
    tinted->x = 300;
    tinted->y = 100;
    tinted->tint = {0.5, 1, 1};
    auto faded = std::make_shared<Square>("faded", 50, QColor(255, 255, 255));
    faded->x = 500;
    faded->y = 100;
    faded->alpha = 0.5;
    auto hidden = std::make_shared<Square>("hidden", 50, QColor(255, 255, 255));
    hidden->x = 700;
    hidden->y = 100;
    hidden->visible = false;
    for (const auto& s : {red, tinted, faded, hidden}) stage->addChild(s);
    const QImage picture = Renderer::picture(*stage);
    EXPECT_EQ(picture.size(), QSize(1024, 768));
    EXPECT_EQ(QColor(picture.pixel(100, 100)), QColor(255, 0, 0));
    // The tint multiplies each channel: 200 times 0.5 is 100 in red, while green keeps its 200.
    // The margin of 2 allows for rounding.
    EXPECT_NEAR(QColor(picture.pixel(300, 100)).red(), 100, 2);
    EXPECT_NEAR(QColor(picture.pixel(300, 100)).green(), 200, 2);
    // White at half opacity over the black background gives about 128.
    EXPECT_NEAR(QColor(picture.pixel(500, 100)).red(), 128, 2);
    EXPECT_EQ(QColor(picture.pixel(700, 100)), QColor(0, 0, 0));
}

TEST(TextFieldTest, FocusedFieldTakesTypingUpToItsLength) {
    auto stage = std::make_shared<Stage>();
    auto field = std::make_shared<InputField>("name", 200, 40, 5);
    stage->addChild(field);
    bool entered = false;
    field->onEnter = [&entered] { entered = true; };
    stage->typeText("ignored");
    EXPECT_EQ(field->text(), "");
    stage->setFocus(field.get());
    stage->typeText("Brine");
    // The field is full with the five letters of Brine, so the s is dropped. Had it been taken,
    // Backspace would leave Brine and not Brin.
    stage->typeText("s");
    stage->key("Backspace");
    stage->key("Enter");
    EXPECT_EQ(field->text(), "Brin");
    EXPECT_TRUE(entered);
    stage->touchBegin(0, {900, 700}); // a touch elsewhere takes the focus away
    EXPECT_EQ(stage->focus(), nullptr);
    stage->touchBegin(0, {100, 20}); // and pressing the field gives it back
    EXPECT_EQ(stage->focus(), field.get());
    stage->typeText("e");
    EXPECT_EQ(field->text(), "Brine");
}

TEST(RendererTest, ArtIsTintedAndBlurredFromItsPicture) {
    auto stage = std::make_shared<Stage>();
    auto place = [&stage](double x, ColorTint tint, double blur) {
        auto art = std::make_shared<ArtObject>("card", "panel", "labelTile");
        art->x = x;
        art->y = 200;
        art->tint = tint;
        art->blur = blur;
        stage->addChild(art);
    };
    place(150, {}, 0);
    place(450, {0.5, 0.5, 0.5}, 0);
    place(750, {}, 6);
    // A transparent background leaves alpha as the measure of where the art has painted, which the
    // spread below counts.
    const QImage picture = Renderer::picture(*stage, 1, Qt::transparent);
    const QColor plain(picture.pixel(150, 200)), dark(picture.pixel(450, 200));
    // An empty picture would satisfy the halving checks with zeros, so the plain art must have
    // some colour first.
    EXPECT_GT(plain.lightness(), 0);
    EXPECT_NEAR(dark.red(), plain.red() / 2, 2);
    EXPECT_NEAR(dark.blue(), plain.blue() / 2, 2);
    // A blurred copy spreads wider than the sharp one along the same row.
    auto spread = [&picture](int centre) {
        int covered = 0;
        // Counts the pixels in a row of 161 whose alpha is above 8 of 255, leaving out the
        // faintest traces. The pieces stand 300 apart, so the windows do not overlap.
        for (int x = centre - 80; x <= centre + 80; ++x)
            covered += qAlpha(picture.pixel(x, 200)) > 8;
        return covered;
    };
    EXPECT_GT(spread(750), spread(150));
}
