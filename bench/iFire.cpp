#include "bench/iFire.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

iFire::iFire() : DisplayObject("iF") { touchEnabled = false; }

void iFire::iProg() {
    if (tongues_.size() >= kMaxTongues) return;
    auto* rng = QRandomGenerator::global();
    Tongue t;
    t.x = std::round(8 * rng->generateDouble()) - 4;
    t.scaleY = std::round(20 * rng->generateDouble()) / 20 + 0.9;
    t.alpha = 0.2 + 0.8 * rng->generateDouble();
    t.phase = rng->generateDouble() * 6.28;
    tongues_.push_back(t);
}

void iFire::paint(QPainter& p) const {
    p.setPen(Qt::NoPen);
    QColor outer = color;
    QColor core = color.lighter(170);
    for (const Tongue& t : tongues_) {
        const double flicker = 1 + 0.18 * std::sin(tick_ * 0.9 + t.phase);
        const double h = 22 * t.scaleY * flicker;
        const double w = 6 + std::abs(t.x);
        const double sway = std::sin(tick_ * 0.5 + t.phase) * 2;
        QPainterPath tongue;
        tongue.moveTo(t.x - w, 0);
        tongue.cubicTo(t.x - w, -h * 0.45, t.x + sway - 1, -h * 0.7, t.x + sway, -h);
        tongue.cubicTo(t.x + sway + 1, -h * 0.7, t.x + w, -h * 0.45, t.x + w, 0);
        tongue.closeSubpath();
        QLinearGradient fill(0, 0, 0, -h);
        core.setAlphaF(0.9 * t.alpha);
        outer.setAlphaF(0.7 * t.alpha);
        fill.setColorAt(0, core);
        fill.setColorAt(0.45, outer);
        outer.setAlphaF(0);
        fill.setColorAt(1, outer);
        p.setBrush(fill);
        p.drawPath(tongue);
    }
}
