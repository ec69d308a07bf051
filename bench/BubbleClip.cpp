/*
 * Draws bubbles from one fixed scatter of particles, as a function of a tick count that moves on
 * only while the clip is visible. The frame picks the motion, and the drawing is cut to the vessel
 * through the contents layer.
 */
#include "bench/BubbleClip.h"

#include "bench/ContentsLayer.h"

#include <cmath>

BubbleClip::BubbleClip() : Clip("Bubble", 2), bubbles_(scatter(14, 1, 1, 4211)) {
    touchEnabled = false;
    visible = false;
    setPainter([this](QPainter& p, int frame) { draw(p, frame); }, QRectF(-60, -90, 120, 92));
}

void BubbleClip::advance() {
    Clip::advance();
    if (visible) ++tick_;
}

void BubbleClip::draw(QPainter& p, int frame) const {
    // Also keeps zero out of the remainder and division by height below.
    if (height < 2) return;
    ContentsLayer::cutToInside(p, *this);
    p.setBrush(QColor(255, 255, 255, 40));
    p.setPen(QPen(QColor(255, 255, 255, 170), 0.9));
    for (const Particle& b : bubbles_) {
        QPointF at;
        double r = b.size;
        if (frame == 2) { // carried round by the rod
            const double a = b.phase * 2 * M_PI + tick_ * 0.08 * b.speed;
            at = QPointF(std::cos(a) * width * 0.38, -height * (0.5 + 0.4 * std::sin(a * 0.7)));
            r *= 0.7;
        } else { // rising from the bottom and bursting at the top
            // Wraps at the surface: height 20, phase 0.5, speed 1 and tick 10 give 24, so the
            // bubble is at 4.
            const double rise = std::fmod(b.phase * height + tick_ * b.speed * 1.4, height);
            at =
                QPointF(b.at.x() * width * 0.85 + std::sin(tick_ * 0.2 + b.phase * 9) * 1.2, -rise);
            r *= 0.6 + 0.5 * rise / height;
        }
        p.drawEllipse(at, r, r);
    }
}
