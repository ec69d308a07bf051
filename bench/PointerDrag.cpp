/*
 * Moves a view with the pointer by listening on the whole stage, so a fast drag cannot lose it.
 * start() notes the grip offset, and the listeners act while held_ is set.
 */
#include "bench/PointerDrag.h"

#include "platform/gui/Stage.h"

PointerDrag::PointerDrag(DisplayObject& view, Step onMove, Step onRelease)
    : view_(view), onMove_(std::move(onMove)), onRelease_(std::move(onRelease)) {}

void PointerDrag::start(Stage& stage) {
    listen(stage);
    const DisplayObject* parent = view_.parent();
    const QPointF at = parent ? parent->stageToLocal(stage.pointer()) : stage.pointer();
    grab_ = QPointF(view_.x, view_.y) - at;
    held_ = true;
}

void PointerDrag::listen(Stage& stage) {
    if (listening_) return;
    listening_ = true;
    std::weak_ptr<DisplayObject> self = view_.weak_from_this();
    // The view is checked before any member is read, so this object must live as long as its view.
    stage.on(TouchKind::Move, [this, self](const TouchEvent& e) {
        if (self.expired() || !held_ || e.id != 0) return;
        const DisplayObject* parent = view_.parent();
        const QPointF at = (parent ? parent->stageToLocal(e.stagePos) : e.stagePos) + grab_;
        view_.x = at.x();
        view_.y = at.y();
        onMove_();
    });
    stage.on(TouchKind::End, [this, self](const TouchEvent& e) {
        if (self.expired() || !held_ || e.id != 0) return;
        // Cleared first, so onRelease_ sees the drag ended and may start another.
        held_ = false;
        onRelease_();
    });
}
