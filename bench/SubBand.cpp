#include "bench/SubBand.h"

#include "bench/BandPicture.h"
#include "bench/ContentsLayer.h"

#include <cmath>

SubBand::SubBand(std::string name, Part part) : DisplayObject(std::move(name)), part(part) {
    touchEnabled = false;
}

QRectF SubBand::ownBounds() const {
    if (part != Part::Body || height <= 0) return {};
    return QRectF(-width / 2, -height, width, height);
}

void SubBand::paint(QPainter& p) const {
    if (part != Part::Body || height <= 0 || look.colorAlpha <= 0) return;
    // In an upright vessel the band is cut to the inside once, in its picture.
    double bottom = 0;
    for (const DisplayObject* o = this; o; o = o->parent()) {
        const auto* layer = dynamic_cast<const ContentsLayer*>(o);
        if (!layer) {
            bottom += o->y;
            continue;
        }
        if (!layer->isTipped()) {
            BandPicture::draw(p, look, QSizeF(width, height), &layer->inside(), bottom);
            return;
        }
        break;
    }
    BandPicture::draw(p, look, QSizeF(width, height));
}

void SubSurfaceLine::paint(QPainter& p) const {
    const QColor tone = QColor::fromRgb(color);
    QLinearGradient shine(-width / 2, 0, width / 2, 0);
    QColor edge = tone.lighter(130);
    edge.setAlphaF(0.25);
    QColor middle = QColor(255, 255, 255);
    middle.setAlphaF(0.55);
    shine.setColorAt(0, edge);
    shine.setColorAt(0.3, middle);
    shine.setColorAt(0.7, middle);
    shine.setColorAt(1, edge);
    p.setPen(QPen(QBrush(shine), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-width / 2 + 1, 0), QPointF(width / 2 - 1, 0));
    // The meniscus climbs the walls a little.
    QColor rim(255, 255, 255, 110);
    p.setPen(QPen(rim, 1.2));
    p.drawLine(QPointF(-width / 2 + 1, 0), QPointF(-width / 2 + 1, -2.5));
    p.drawLine(QPointF(width / 2 - 1, 0), QPointF(width / 2 - 1, -2.5));
}
