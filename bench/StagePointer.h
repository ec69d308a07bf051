#pragma once

#include "platform/gui/Stage.h"

// Hands every move of the pointer (touch 0) and its release anywhere on the stage to the
// object, for as long as the object lives, so a press on it can be followed off its bounds.
// T offers pointerMoved(QPointF) and pointerReleased(QPointF), in stage units.
template <typename T> void followStagePointer(Stage& stage, T& object) {
    std::weak_ptr<DisplayObject> self = object.weak_from_this();
    stage.on(TouchKind::Move, [self](const TouchEvent& event) {
        if (event.id != 0) return;
        if (auto alive = self.lock()) static_cast<T&>(*alive).pointerMoved(event.stagePos);
    });
    stage.on(TouchKind::Release, [self](const TouchEvent& event) {
        if (auto alive = self.lock()) static_cast<T&>(*alive).pointerReleased(event.stagePos);
    });
}
