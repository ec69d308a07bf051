/*
 * Eases a button's scale towards a target each frame: a press on the button sets the flag, and a
 * release anywhere on the stage clears it once attach has run.
 */
#include "panel/iBtnCo.h"

#include "platform/gui/Stage.h"

iBtnCo::iBtnCo(std::string name, QString file, QString element, QPointF at, QSizeF size)
    : ArtObject(std::move(name), std::move(file), std::move(element), size) {
    x = at.x();
    y = at.y();
    touchChildren = false;
    on(TouchKind::Press, [this](const TouchEvent&) { pressed_ = true; });
}

void iBtnCo::attach(Stage& stage) {
    // A weak pointer keeps the stage's handler from owning the button or touching it after it is
    // gone.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    stage.on(TouchKind::Release, [self](const TouchEvent&) {
        if (auto me = std::static_pointer_cast<iBtnCo>(self.lock())) me->pressed_ = false;
    });
}

void iBtnCo::attachAll(DisplayObject& root, Stage& stage) {
    for (const auto& c : root.children()) {
        if (auto* b = dynamic_cast<iBtnCo*>(c.get())) b->attach(stage);
        attachAll(*c, stage);
    }
}

void iBtnCo::advance() {
    const double target = pressed_ ? 0.9 : rest_;
    // Half the gap closes each frame, 1 to 0.95 to 0.925, and the last 0.002 snaps.
    const double next = scaleX + (target - scaleX) * 0.5;
    scaleX = scaleY = std::abs(next - target) < 0.002 ? target : next;
}
