/*
 * Paints a flame from back to front, glow, body, then core, around a base at (0, 0) with the tip
 * at negative y. Body and core share the same teardrop outline.
 */
#include "bench/FlameArt.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace FlameArt {

QPainterPath tongue(double width, double height, double lean) {
    QPainterPath path;
    path.moveTo(0, 0);
    // The control points ignore the lean, so the tip sways while the base stays put.
    path.cubicTo(-width * 0.9, -height * 0.05, -width * 0.55, -height * 0.7, lean, -height);
    path.cubicTo(width * 0.55, -height * 0.7, width * 0.9, -height * 0.05, 0, 0);
    return path;
}

void draw(QPainter& p, const FlameLook& look, double height, double lean) {
    const double h = height;
    p.setPen(Qt::NoPen);
    const QPointF glowAt(0, -h * look.glow.centre);
    QRadialGradient glow(glowAt, h * look.glow.reach);
    glow.setColorAt(0, look.glow.inner);
    glow.setColorAt(1, look.glow.outer);
    p.setBrush(glow);
    p.drawEllipse(glowAt, h * look.glow.rx, h * look.glow.ry);
    QLinearGradient body(0, 0, 0, -h);
    body.setStops(look.body);
    p.setBrush(body);
    p.drawPath(tongue(look.bodyWidth, h, lean));
    if (look.coreWidth <= 0) return;
    if (look.core.size() == 1) {
        p.setBrush(look.core.front().second);
    } else {
        // Above this height the gradient holds its last colour, as Qt pads by default.
        QLinearGradient core(0, 0, 0, -h * look.coreShadeHeight);
        core.setStops(look.core);
        p.setBrush(core);
    }
    // The core gets its own share of the lean so that it can sway less than the body.
    p.drawPath(tongue(look.coreWidth, h * look.coreHeight, lean * look.coreLean));
}

} // namespace FlameArt
