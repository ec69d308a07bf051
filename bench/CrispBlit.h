#pragma once

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

// How many pixels a stage unit covers where the painter draws now.
inline double deviceScale(const QPainter& p) {
    return std::max(0.05, std::sqrt(std::abs(p.deviceTransform().determinant())));
}

// A clear picture that covers a box of stage units at a scale.
inline QImage clearPicture(QSizeF size, double scale) {
    QImage picture(QSize(std::max(1, static_cast<int>(std::ceil(size.width() * scale))),
                         std::max(1, static_cast<int>(std::ceil(size.height() * scale)))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// A clear picture of a box of stage units at a scale, painted by `draw`, which works in the
// box's stage units on an antialiased painter.
template <class Draw> QImage paintedPicture(const QRectF& box, double scale, Draw&& draw) {
    QImage picture = clearPicture(box.size(), scale);
    {
        QPainter lp(&picture);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.scale(scale, scale);
        lp.translate(-box.topLeft());
        draw(lp);
    }
    return picture;
}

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
    // Whole pixels need no smoothing; without it the painter takes its direct blend.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPointF(std::round(corner.x()), std::round(corner.y())), picture);
    p.restore();
}
