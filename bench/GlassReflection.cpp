#include "bench/GlassReflection.h"

#include <cmath>

namespace {

constexpr double kPeriod = 260; // stage units between the room's bright windows

} // namespace

GlassReflection::GlassReflection(const QPainterPath& outline, QRectF glass)
    : DisplayObject("iRef"), outline_(outline), glass_(glass) {
    touchEnabled = false;
}

void GlassReflection::paint(QPainter& p) const {
    // Drawn in the vessel's space: undo this part's own shift.
    p.translate(-x, -y);
    p.setClipPath(outline_, Qt::IntersectClip);
    const double shift = std::fmod(x, kPeriod);
    p.setPen(Qt::NoPen);
    for (double at = glass_.left() - kPeriod + shift; at < glass_.right() + kPeriod; at += kPeriod) {
        QLinearGradient band(at, 0, at + 34, 0);
        band.setColorAt(0, QColor(255, 255, 255, 0));
        band.setColorAt(0.5, QColor(220, 240, 255, 46));
        band.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(band);
        p.drawRect(QRectF(at, glass_.top(), 34, glass_.height()));
        p.setBrush(QColor(255, 255, 255, 18));
        p.drawRect(QRectF(at + 48, glass_.top(), 6, glass_.height()));
    }
}
