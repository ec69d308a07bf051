/*
 * Runs a clip that stays hidden until restarted, then plays from a random frame. Each step either
 * jumps back to the loop's start, ends a single run by hiding, or lets the clip advance normally.
 */
#include "panel/ToolParticle.h"

#include <QRandomGenerator>

ToolParticle::ToolParticle(std::string name, Timeline timeline, Painter painter, QRectF bounds)
    : Clip(std::move(name), timeline.frames), timeline_(timeline) {
    touchEnabled = false;
    setPainter(std::move(painter), bounds);
    visible = false;
}

void ToolParticle::restart() {
    QRandomGenerator* rng = QRandomGenerator::global();
    rotation = (rng->generateDouble() * 2 - 1) * timeline_.turnMax;
    scaleX = timeline_.widthMin + rng->generateDouble() * (1 - timeline_.widthMin);
    visible = true;
    // bounded() excludes its limit, so a startMax of 5 gives frames 1 to 5.
    gotoAndPlay(1 + rng->bounded(timeline_.startMax));
}

void ToolParticle::advance() {
    if (!isPlaying()) return;
    if (timeline_.loopTo > 0 && currentFrame() >= timeline_.loopTo) {
        gotoAndPlay(timeline_.loopFrom);
        // Returning here keeps the base step from moving past loopFrom at once.
        return;
    }
    if (timeline_.loopTo == 0 && currentFrame() >= totalFrames()) {
        stop();
        visible = false;
        return;
    }
    Clip::advance();
}
