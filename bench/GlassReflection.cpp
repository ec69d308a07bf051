/*
 * Paints repeating strips of light clipped to the vessel's outline, placed by the part's own x.
 * Two kept pictures serve the two cases in paint(): one for an upright painter and one for a
 * turned painter. Both are filled by drawBands(), which works in the glass's coordinates.
 */
#include "bench/GlassReflection.h"

#include "platform/gui/CrispBlit.h"
#include <QImage>
#include <cmath>

namespace {

constexpr double kPeriod = 260; // stage units between the room's bright windows

} // namespace

GlassReflection::GlassReflection(const QPainterPath& outline, QRectF glass, QPointF origin)
    : DisplayObject("iRef"), outline_(outline), glass_(glass), origin_(origin) {
    touchEnabled = false;
}

void GlassReflection::drawBands(QPainter& p, double shift) const {
    p.setClipPath(outline_);
    p.setPen(Qt::NoPen);
    // The shift can have either sign, so the loop starts a whole period early to leave no gap at
    // the left edge.
    for (double at = glass_.left() - kPeriod + shift; at < glass_.right() + kPeriod;
         at += kPeriod) {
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

void GlassReflection::paint(QPainter& p) const {
    const double scale = deviceScale(p);
    // The pattern repeats every 260 units, so x = 300 looks the same as x = 40.
    const double shift = std::round(std::fmod(x, kPeriod)); // whole units: few pictures
    if (p.deviceTransform().type() > QTransform::TxScale) {
        // Each picture remembers its own shift, so renewing one does not make the other look
        // current.
        const bool changed = shift != turnedShift_;
        turnedShift_ = shift;
        const QRectF box = ownBounds();
        turned_.draw(p, box, changed, [&](QPainter& lp) {
            // The box is the glass moved by the origin and the part's place; this brings the
            // glass's coordinates onto it.
            lp.translate(box.topLeft() - glass_.topLeft());
            drawBands(lp, shift);
        });
        return;
    }
    if (picture_.isNull() || shift != pictureShift_ || std::abs(scale - pictureScale_) > 0.01) {
        pictureShift_ = shift;
        pictureScale_ = scale;
        picture_ = paintedPicture(glass_, scale, [&](QPainter& lp) { drawBands(lp, shift); });
    }
    // Drawn in the vessel's space: undo this part's own shift.
    drawCrisp(p, ownBounds(), picture_);
}
