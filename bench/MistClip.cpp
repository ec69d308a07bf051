/*
 * Six puffs rise, swell and fade with the frame number; the last frame jumps to frame 1, whose
 * script stops and hides the clip.
 */
#include "bench/MistClip.h"

#include "bench/ParticleSprite.h"

#include <cmath>

MistClip::MistClip() : Clip("movMist", kFrames) {
    touchEnabled = false;
    visible = false;
    setScript(1, [this] {
        stop();
        visible = false;
    });
    setScript(kFrames, [this] { gotoAndStop(1); });
    setPainter([this](QPainter& p, int frame) { draw(p, frame); }, QRectF(-70, -120, 140, 122));
}

void MistClip::draw(QPainter& p, int frame) const {
    if (frame < 2) return;
    const double t = (frame - 2.0) / (kFrames - 2);
    // Rises from 0 to 1 at frame 31 and back to 0, so the mist neither pops in nor out.
    const double fade = std::sin(t * M_PI);
    for (int i = 0; i < 6; ++i) {
        const double x = (i - 2.5) / 5 * width * 0.7;
        const double y = -10 - t * 60 - (i % 3) * 8;
        const double r = 14 + t * 18 + (i % 2) * 6;
        QColor c = color;
        c.setAlphaF(0.5 * fade);
        ParticleSprite::puff(p, QPointF(x, y), r, 0.75, c);
    }
}
