#include "bench/SubBand.h"

#include "bench/BandPicture.h"
#include "bench/ContentsLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

SubBand::SubBand(std::string name, Part part) : DisplayObject(std::move(name)), part(part) {
    touchEnabled = false;
}

double SubBand::drawnWidth() const {
    double bottom = 0;
    const ContentsLayer* layer = ContentsLayer::holding(*this, bottom);
    if (!layer) return width;
    // Wall to wall at its height: a tipped vessel cuts the band to its turned inside.
    const QPainterPath& inside = layer->isTipped() ? layer->clipPath() : layer->inside();
    return std::max(width, inside.boundingRect().width());
}

QRectF SubBand::ownBounds() const {
    if (part != Part::Body || height <= 0) return {};
    const double w = drawnWidth();
    return QRectF(-w / 2, -height, w, height);
}

void SubBand::paint(QPainter& p) const {
    if (part != Part::Body || height <= 0 || look.colorAlpha <= 0) return;
    // In an upright vessel the band is cut to the inside once, in its picture.
    double bottom = 0;
    const ContentsLayer* layer = ContentsLayer::holding(*this, bottom);
    if (layer && !layer->isTipped())
        BandPicture::draw(p, look, QSizeF(drawnWidth(), height), &layer->inside(), bottom);
    else
        BandPicture::draw(p, look, QSizeF(drawnWidth(), height));
}

double SubSurfaceLine::brimDrop() const {
    double offsetY = 0;
    const ContentsLayer* layer = ContentsLayer::holding(*this, offsetY);
    if (!layer || layer->isTipped()) return 0;
    const double brim = layer->inside().boundingRect().top() + 1;
    return std::max(0.0, brim - offsetY);
}

QRectF SubSurfaceLine::ownBounds() const {
    double half = width / 2, offsetY = 0;
    const ContentsLayer* layer = ContentsLayer::holding(*this, offsetY);
    if (layer && layer->isTipped())
        half = std::max(half, layer->clipPath().boundingRect().width() / 2);
    return QRectF(-half, brimDrop() - 4, 2 * half, 7);
}

void SubSurfaceLine::paint(QPainter& p) const {
    // The line reaches from wall to wall at its height, or at the brim of a vessel filled to
    // it.
    double left = -width / 2, right = width / 2, offsetY = 0;
    const ContentsLayer* layer = ContentsLayer::holding(*this, offsetY);
    const double drop = brimDrop();
    offsetY += drop;
    p.translate(0, drop);
    if (layer) {
        if (offsetY != spanY_) {
            // A tipped vessel's walls move with its turn: the span is found again each time.
            spanY_ = layer->isTipped() ? std::numeric_limits<double>::quiet_NaN() : offsetY;
            span_ = layer->spanAt(offsetY);
        }
        left = span_.first;
        right = span_.second;
        if (right - left < 2) return;
    }
    const double w = right - left;
    p.translate((left + right) / 2, 0);
    // The line is kept as a picture while its width and colour hold.
    const bool changed = w != pictureWidth_ || color != pictureColor_;
    pictureWidth_ = w;
    pictureColor_ = color;
    picture_.draw(p, QRectF(-w / 2 - 1, -5, w + 2, 7), changed,
                  [&](QPainter& lp) { drawLine(lp, w); });
}

void SubSurfaceLine::drawLine(QPainter& p, double w) const {
    const QColor tone = QColor::fromRgb(color);
    QLinearGradient shine(-w / 2, 0, w / 2, 0);
    QColor edge = tone.lighter(130);
    edge.setAlphaF(0.4);
    QColor middle = QColor(255, 255, 255);
    middle.setAlphaF(0.85);
    shine.setColorAt(0, edge);
    shine.setColorAt(0.3, middle);
    shine.setColorAt(0.7, middle);
    shine.setColorAt(1, edge);
    p.setPen(QPen(QBrush(shine), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-w / 2 + 1, 0), QPointF(w / 2 - 1, 0));
    // The meniscus climbs the walls a little.
    QColor rim(255, 255, 255, 160);
    p.setPen(QPen(rim, 1.4));
    p.drawLine(QPointF(-w / 2 + 1, 0), QPointF(-w / 2 + 1, -3.5));
    p.drawLine(QPointF(w / 2 - 1, 0), QPointF(w / 2 - 1, -3.5));
}
