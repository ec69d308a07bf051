/*
 * Keeps finished drawings in one cache shared by all callers. A draw splits the box's corner into
 * a whole pixel and a quarter-pixel phase, looks up the picture for that phase and scale, paints
 * it if absent, and sets it down at the whole pixel.
 */
#include "platform/gui/CachedDrawing.h"

#include "platform/gui/CrispBlit.h"
#include "platform/gui/PictureCache.h"

#include <cmath>

namespace {

struct DrawingKey {
    QString key;
    QRectF box;   // the painter's units
    double scale; // pixels a unit
    QPoint phase; // quarter pixels the drawing is moved by inside the picture
    bool operator==(const DrawingKey&) const = default;
};

size_t qHash(const DrawingKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.key, k.box.x(), k.box.y(), k.box.width(), k.box.height(), k.scale,
                      k.phase.x(), k.phase.y());
}

PictureCache<DrawingKey>& cache() {
    static PictureCache<DrawingKey> pictures(16 << 20);
    return pictures;
}

QImage pictureOf(const DrawingKey& key, QPainter::RenderHints hints,
                 const CachedDrawing::Paint& paint) {
    const QPointF offset = PixelPlace::offsetOf(key.phase);
    // The extra device pixel on each axis makes room for the phase, which moves the drawing by up
    // to three quarters of a pixel.
    QImage picture = clearPicture(key.box.size() + QSizeF(1, 1) / key.scale, key.scale);
    QPainter p(&picture);
    p.setRenderHints(hints);
    // Comes before the scale so that the offset counts in pixels, not in the painter's units.
    p.translate(offset);
    p.scale(key.scale, key.scale);
    p.translate(-key.box.topLeft());
    p.setClipRect(key.box);
    paint(p);
    return picture;
}

} // namespace

void CachedDrawing::draw(QPainter& painter, const QString& key, const QRectF& box,
                         const Paint& paint) {
    const QTransform device = painter.deviceTransform();
    if (box.isEmpty() || !keepsPixels(device)) return paint(painter);
    // A corner at device x 10.3 rounds to 41 quarter steps: pixel 10, phase 1, drawn 0.25 in.
    const PixelPlace place = PixelPlace::of(device.map(box.topLeft()));
    // One scale is enough, as keepsPixels has ruled out unequal axes.
    const DrawingKey drawing{key, box, device.m11(), place.phase};
    QImage picture = cache().find(drawing);
    if (picture.isNull()) {
        picture = pictureOf(drawing, painter.renderHints(), paint);
        cache().insert(drawing, picture);
    }
    blitAt(painter, place.pixel, picture);
}

qsizetype CachedDrawing::bytes() {
    return cache().bytes();
}
