/*
 * Sets the start value at once, then leaves the rest to a stage handler.
 */
#include "platform/gui/Tween.h"

#include "platform/gui/Stage.h"

#include <algorithm>
#include <memory>
#include <utility>

void Tween::run(Stage& stage, Setter set, double from, double to, int frames,
                std::function<void()> done) {
    // At least one frame, so the division below is defined and the end value is reached.
    frames = std::max(1, frames);
    set(from);
    auto step = std::make_shared<int>(0);
    stage.runUntil([set = std::move(set), from, to, frames, done = std::move(done), step] {
        set(from + (to - from) * std::min(1.0, static_cast<double>(++*step) / frames));
        if (*step < frames) return false;
        if (done) done();
        return true;
    });
}
