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

// Whether the painter only moves and scales the same on both axes, without a mirror: then a
// picture made at its scale lands pixel for pixel.
inline bool keepsPixels(const QTransform& t) {
    if (t.type() <= QTransform::TxTranslate) return true;
    return t.type() == QTransform::TxScale && t.m11() > 0 && std::abs(t.m11() - t.m22()) < 1e-9;
}

// Where a picture whose corner falls on a point of the device lands: a whole pixel, and the
// part of a pixel its drawing is moved by inside the picture.
struct PixelPlace {
    static constexpr int kSteps = 4; // phases a pixel is split into, on each axis

    QPoint pixel;
    QPoint phase; // 0 to kSteps - 1 on each axis

    // How far a phase moves a drawing inside its picture, pixels.
    static QPointF offsetOf(QPoint phase) { return QPointF(phase) / kSteps; }
    static PixelPlace of(QPointF device) {
        const auto split = [](double at, int& whole) {
            const long steps = std::lround(at * kSteps);
            whole = static_cast<int>(std::floor(static_cast<double>(steps) / kSteps));
            return static_cast<int>(steps - static_cast<long>(whole) * kSteps);
        };
        PixelPlace place;
        place.phase.setX(split(device.x(), place.pixel.rx()));
        place.phase.setY(split(device.y(), place.pixel.ry()));
        return place;
    }
};

// Sets a picture down with its top left corner on a pixel of the device, pixel for pixel:
// without smoothing the painter takes its direct blend.
inline void blitAt(QPainter& p, QPoint pixel, const QImage& picture) {
    p.save();
    // Undoes the device's own scale (its pixel ratio) too, so points are device pixels.
    p.setWorldTransform(p.deviceTransform().inverted() * p.worldTransform());
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(pixel, picture);
    p.restore();
}

// Draws a picture made at the painter's own scale into a box of the painter's space. When
// the painter only moves and scales evenly, the picture is set down pixel for pixel at the
// nearest whole pixel, which costs a fraction of a resampled draw; a turned, stretched or
// mirrored painter draws it resampled.
inline void drawCrisp(QPainter& p, const QRectF& box, const QImage& picture) {
    const QTransform t = p.deviceTransform();
    if (!keepsPixels(t)) {
        p.drawImage(box, picture);
        return;
    }
    const QPointF corner = t.map(box.topLeft());
    blitAt(
        p,
        QPoint(static_cast<int>(std::round(corner.x())), static_cast<int>(std::round(corner.y()))),
        picture);
}
