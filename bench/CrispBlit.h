#pragma once

#include <QImage>
#include <QPainter>

// Draws a picture made at the painter's own scale into a box of the painter's space. When
// the painter only moves and scales, the picture is set down pixel for pixel, which costs
// a fraction of a resampled draw; a turned painter draws it resampled.
inline void drawCrisp(QPainter& p, const QRectF& box, const QImage& picture) {
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxScale) {
        p.drawImage(box, picture);
        return;
    }
    const QPointF corner = t.map(box.topLeft());
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(std::round(corner.x()), std::round(corner.y())), picture);
    p.restore();
}
