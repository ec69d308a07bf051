/*
 * Runs fades through a single static slot holding the object, its stage and the frame handler's
 * number. Starting a fade first clears the slot; the handler then steps the opacity each frame and
 * clears it again at the end, or once the object is gone.
 */
#include "panel/eAlpha.h"

#include "platform/gui/Stage.h"

namespace {

struct Slot {
    std::weak_ptr<DisplayObject> object;
    std::weak_ptr<DisplayObject> stage; // the slot may outlive a stage
    int handler = 0;
};

Slot& slot() {
    static Slot theSlot;
    return theSlot;
}

void endFade() {
    Slot& s = slot();
    // The downcast holds because iAlpha, the one writer of this pointer, stores a Stage.
    if (auto stage = std::static_pointer_cast<Stage>(s.stage.lock()); stage && s.handler)
        stage->removeFrameHandler(s.handler);
    s = {};
}

} // namespace

void eAlpha::iAlpha(Stage& stage, const std::shared_ptr<DisplayObject>& object, int direction) {
    endFade();
    const bool out = direction == 1;
    if (out) object->touchEnabled = false;
    Slot& s = slot();
    s.object = object;
    s.stage = stage.weak_from_this();
    s.handler = stage.addFrameHandler([out] {
        auto o = slot().object.lock();
        if (!o) return endFade();
        if (out) {
            // Steps from the present opacity, so a half-faded object finishes in about half the
            // time.
            o->alpha -= 0.1;
            if (o->alpha > 0) return;
            o->alpha = 0;
            o->visible = false;
        } else {
            o->visible = true;
            o->alpha += 0.1;
            if (o->alpha < 1) return;
            o->alpha = 1;
            o->touchEnabled = true;
        }
        endFade();
    });
}

bool eAlpha::fading(const DisplayObject& object) {
    return slot().object.lock().get() == &object;
}
