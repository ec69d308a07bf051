/*
 * Changes a number by taps or drags on two buttons. press notes where and at what number it began,
 * pointerMoved turns the distance into a new number, and pointerReleased steps only if no move
 * came between. Each change goes through show, which updates the text and calls onChange.
 */
#include "panel/iNumberSlider.h"

#include "bench/NumberText.h"
#include "bench/StagePointer.h"
#include "panel/ShownNumber.h"
#include "panel/TextStyle.h"
#include "panel/iBtnCo.h"

#include <algorithm>

namespace {

constexpr double kDragSpan = 300;
constexpr double kButtonOffset = 92;

} // namespace

iNumberSlider::iNumberSlider(std::string name) : DisplayObject(std::move(name)) {
    auto window = std::make_shared<ArtObject>("window", "settings", "numWindow");
    window->touchEnabled = false;
    auto up = std::make_shared<iBtnCo>("btnUp", "settings", "stepUp", QPointF(0, -kButtonOffset));
    auto down =
        std::make_shared<iBtnCo>("btnDown", "settings", "stepDown", QPointF(0, kButtonOffset));
    auto number =
        makeText("txtN", "0", lineBox(QPointF(0, 0), 170, 46), {46, Palette::kText, true});
    addChild(window);
    addChild(up);
    addChild(down);
    addChild(number);
    btnUp = up.get();
    btnDown = down.get();
    txtN = number.get();
    btnUp->on(TouchKind::Press, [this](const TouchEvent& e) { press(1, e.stagePos); });
    btnDown->on(TouchKind::Press, [this](const TouchEvent& e) { press(-1, e.stagePos); });
}

void iNumberSlider::attach(Stage& stage) {
    // Its buttons spring back as every button of the tree it lies in does (iBtnCo::attachAll).
    followStagePointer(stage, *this);
}

void iNumberSlider::Set(double n) {
    // The number is taken as given, so the caller keeps it within Min and Max.
    N = n;
    show();
}

void iNumberSlider::show() {
    // Only the text is rounded; N keeps its fraction.
    txtN->setText(shownNumber(roundHalfUp(N)));
    if (onChange) onChange();
}

void iNumberSlider::press(int direction, QPointF stagePos) {
    pressed_ = direction;
    moved_ = false;
    pressY_ = stagePos.y();
    pressN_ = N;
}

void iNumberSlider::pointerMoved(QPointF stagePos) {
    if (!pressed_) return;
    moved_ = true;
    // Counted from the start of the press, so rounding never adds up. Moving up 150 units in a
    // range of 0 to 100 adds 50, whichever button is held.
    const double rise = roundHalfUp(pressY_ - stagePos.y());
    N = std::clamp(pressN_ + rise / kDragSpan * (Max - Min), Min, Max);
    show();
}

void iNumberSlider::pointerReleased(QPointF) {
    if (!pressed_) return;
    // A step from a dragged, fractional number must not pass the ends either.
    if (!moved_ && pressed_ > 0 && N < Max) N = std::min(N + Step, Max);
    if (!moved_ && pressed_ < 0 && N > Min) N = std::max(N - Step, Min);
    // Ends the press, so later moves and releases are ignored.
    pressed_ = 0;
    show();
}
