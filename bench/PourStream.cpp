/*
 * Draws what falls between two vessels: PourStream as grains or as a liquid arc from one point to
 * another, FunnelStream as a short straight trickle. The arc is costly and seldom changes, so it
 * is kept as a picture, while the grains and ripples are drawn afresh from tick_.
 */
#include "bench/PourStream.h"

#include "bench/CrispBlit.h"
#include "bench/ParticleSprite.h"

#include <QPainterPath>
#include <cmath>

PourStream::PourStream() : DisplayObject("movLeak") {
    touchEnabled = false;
    visible = false;
}

QRectF PourStream::ownBounds() const {
    return QRectF(from, to).normalized().adjusted(-8, -8, 8, 8);
}

void PourStream::paint(QPainter& p) const {
    if (strength <= 0) return;
    const double w = 1.5 + 4 * strength;
    QColor c = color;
    if (solid) { // a trickle of grains
        c.setAlphaF(0.85);
        for (int i = 0; i < 14; ++i) {
            // The grains sit 1/14 of the way apart and move 0.06 of it each tick, wrapping from
            // the end back to the lip.
            const double t = std::fmod(i / 14.0 + tick_ * 0.06, 1.0);
            // The sideways offset depends on the grain alone, so each keeps its own lane.
            const QPointF at = from + (to - from) * t + QPointF(std::sin(i * 2.3) * w * 0.6, 0);
            ParticleSprite::disc(p, at, 1.6, 1.6, c);
        }
        return;
    }
    // A nearly clear liquid would be invisible in the air, so its opacity is raised to at least
    // 0.35.
    c.setAlphaF(std::max<double>(0.35, color.alphaF()));
    // Holds what the arc is drawn from; a new input to drawArc() belongs here too, or a stale
    // picture would stay. Rounding the scale to hundredths avoids remaking it for tiny changes.
    const Look look{from, to, w, c.rgba(), std::round(deviceScale(p) * 100) / 100};
    if (picture_.isNull() || !(look == pictureLook_)) {
        pictureLook_ = look;
        picture_ = paintedPicture(ownBounds(), look.scale,
                                  [&](QPainter& lp) { drawArc(lp, look.width, c); });
    }
    drawCrisp(p, ownBounds(), picture_);
    // Ripples where it lands.
    const double ripple = std::fmod(tick_ * 0.15, 1.0);
    // The ring widens from 4 to 14 units as it fades, over about 7 ticks.
    p.setPen(QPen(QColor(255, 255, 255, static_cast<int>(120 * (1 - ripple))), 1));
    p.drawEllipse(to, 4 + ripple * 10, 1.5 + ripple * 3);
}

void PourStream::drawArc(QPainter& p, double w, const QColor& c) const {
    // A liquid leaves the lip in an arc and thins as it falls.
    QPainterPath arc;
    arc.moveTo(from);
    // The curve's control point sits 6 units left and a quarter of the way down, so the bend comes
    // near the lip.
    const QPointF bend(from.x() - 6, from.y() + (to.y() - from.y()) * 0.25);
    arc.quadTo(bend, to);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    p.setPen(QPen(QColor(255, 255, 255, 120), std::max(0.8, w * 0.3), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc.translated(-w * 0.2, 0));
}

FunnelStream::FunnelStream() : Clip("movLeakObj", 5) {
    touchEnabled = false;
    setPainter([this](QPainter& p, int frame) { draw(p, frame); }, QRectF(-6, 0, 12, 70));
}

void FunnelStream::draw(QPainter& p, int frame) const {
    // Frame 1 is the empty state, when nothing flows.
    if (frame < 2) return;
    QColor c = color;
    c.setAlphaF(std::max<double>(0.4, c.alphaF()));
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 2), QPointF(0, 64));
}
