/*
 * Draws a flame as overlapping, stretched copies of one cached tongue image. iProg adds a tongue
 * with random place, height, strength and phase; paint works out the movement from the tick count
 * and that phase, so a tongue's own data stays fixed. Tongues are added but not taken away, so the
 * flame grows denser until it is full.
 */
#include "bench/iFire.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

iFire::iFire() : DisplayObject("iF") {
    touchEnabled = false;
}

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
    // The null test covers the first paint, the colour test a later change of colour.
    if (tongue_.isNull() || tongueColor_ != color.rgb()) {
        // One tongue in the burning colour, drawn once and then stretched for each.
        tongueColor_ = color.rgb();
        tongue_ = QImage(QSize(24, 64), QImage::Format_ARGB32_Premultiplied);
        tongue_.fill(Qt::transparent);
        QPainter lp(&tongue_);
        lp.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.moveTo(0, 64);
        shape.cubicTo(0, 36, 11, 18, 12, 0);
        shape.cubicTo(13, 18, 24, 36, 24, 64);
        shape.closeSubpath();
        QLinearGradient fill(0, 64, 0, 0);
        QColor core = color.lighter(170), outer = color;
        core.setAlphaF(0.9);
        outer.setAlphaF(0.7);
        fill.setColorAt(0, core);
        fill.setColorAt(0.45, outer);
        outer.setAlphaF(0);
        fill.setColorAt(1, outer);
        lp.setPen(Qt::NoPen);
        lp.setBrush(fill);
        lp.drawPath(shape);
    }
    // setOpacity replaces the painter's value, so the inherited opacity is multiplied into each
    // tongue's and put back at the end.
    const double base = p.opacity();
    for (const Tongue& t : tongues_) {
        const double flicker = 1 + 0.18 * std::sin(tick_ * 0.9 + t.phase);
        const double h = 22 * t.scaleY * flicker;
        // Half the width: a tongue at x 4 is 20 wide. The tallest is 22 * 1.9 * 1.18, about 49,
        // which must stay inside ownBounds.
        const double w = 6 + std::abs(t.x);
        const double sway = std::sin(tick_ * 0.5 + t.phase) * 2;
        p.setOpacity(base * t.alpha);
        p.drawImage(QRectF(t.x + sway * 0.5 - w, -h, 2 * w, h), tongue_);
    }
    p.setOpacity(base);
}
