/*
 * Draws and runs a sliding switch. press notes where the knob was caught, pointerMoved drags it,
 * and pointerReleased picks a direction in heading_; advance then moves the knob a step per call
 * until it arrives, where setSelected stores the value and calls onChange. So selected_ keeps the
 * old value while the knob travels.
 */
#include "panel/CheckBox.h"

#include "platform/gui/SvgArt.h"

#include <QPainterPath>
#include <algorithm>

namespace {

// The inside of the track, in the switch's space: where the bar shows.
const QRectF kTrackInside(CheckBox::kMiddle - 45, -17, 90, 34);

// The bar behind the knob: lit on the knob's left, dark on its right, seen through the track.
class SwitchBoard : public DisplayObject {
  public:
    SwitchBoard() : DisplayObject("movBoard") { touchEnabled = false; }
    void paint(QPainter& p) const override {
        QPainterPath inside;
        inside.addRoundedRect(ownBounds(), 17, 17);
        p.save();
        p.setClipPath(inside, Qt::IntersectClip);
        SvgArt::draw(p, "settings", "swBoard");
        p.restore();
    }
    // Undoes the board's own shift so the window stays on the track: at x = 58 the left edge is
    // -16 - 58 = -74 here, still -16 in the switch.
    QRectF ownBounds() const override { return kTrackInside.translated(-x, -y); }
};

std::shared_ptr<Clip> knob() {
    auto ball = std::make_shared<Clip>("movBall", 2);
    ball->touchEnabled = false;
    ball->setPainter(
        [](QPainter& p, int frame) { SvgArt::draw(p, "settings", QString("swKnob%1").arg(frame)); },
        QRectF(-20, -20, 40, 40));
    return ball;
}

} // namespace

CheckBox::CheckBox(std::string name) : DisplayObject(std::move(name)) {
    // Touches go to the switch itself, whose bounds are larger than the knob.
    touchChildren = false;
    auto track = std::make_shared<ArtObject>("track", "settings", "swTrack");
    track->x = kMiddle;
    auto board = std::make_shared<SwitchBoard>();
    auto ball = knob();
    addChild(track);
    addChild(board);
    addChild(ball);
    movBoard = board.get();
    movBall = ball.get();
    on(TouchKind::Press, [this](const TouchEvent& e) { press(e.stagePos); });
}

QRectF CheckBox::ownBounds() const {
    return QRectF(kMiddle - 50, -21, 100, 42);
}

void CheckBox::setSelected(bool on) {
    showValue(on);
    if (onChange) onChange();
}

void CheckBox::showValue(bool on) {
    heading_ = 0;
    placeKnob(on ? kOn : kOff);
    selected_ = on;
}

void CheckBox::press(QPointF stagePos) {
    pressed_ = true;
    moved_ = false;
    heading_ = 0;
    movBall->gotoAndStop(2);
    grabX_ = stageToLocal(stagePos).x();
    knobAtGrab_ = movBall->x;
}

void CheckBox::pointerMoved(QPointF stagePos) {
    if (!pressed_) return;
    moved_ = true;
    // The grab offset is kept: caught at 10 with the knob at 0, a finger at 40 puts it at 30.
    placeKnob(std::clamp(knobAtGrab_ + stageToLocal(stagePos).x() - grabX_, 0.0, kReach));
}

void CheckBox::pointerReleased(QPointF) {
    if (!pressed_) return;
    pressed_ = false;
    movBall->gotoAndStop(1);
    if (!moved_) heading_ = selected_ ? -1 : 1;
    else
        heading_ = movBall->x < kMiddle ? -1 : 1;
}

void CheckBox::advance() {
    const double x = movBall->x;
    if (heading_ < 0) {
        // Aims 4 units past the end, since steps of a quarter of the remaining way would not reach
        // the end itself. From 58 the knob goes to 42.5, and the tenth step lands on 0.
        const double step = (x + 4) / 4;
        if (x - step < kOff) setSelected(false);
        else
            placeKnob(x - step);
    } else if (heading_ > 0) {
        const double step = (62 - x) / 4;
        if (x + step > kOn) setSelected(true);
        else
            placeKnob(x + step);
    }
}

void CheckBox::placeKnob(double x) {
    movBall->x = x;
    movBoard->x = x;
}
