#include "platform/gui/Renderer.h"

#include "platform/gui/CrispBlit.h"
#include "platform/gui/DisplayObject.h"
#include "platform/gui/PictureEffects.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"

#include <algorithm>
#include <cmath>

namespace {

void paintNode(QPainter& p, const DisplayObject& o);

void paintContent(QPainter& p, const DisplayObject& o) {
    o.paint(p);
    for (const auto& c : o.children()) paintNode(p, *c);
}

// Draws the object and its children into a layer, tints and blurs the layer, draws it. A
// painter that keeps pixels gets the layer drawn at its place to the fraction of a pixel and
// set down pixel for pixel; any other resamples it.
void paintLayered(QPainter& p, const DisplayObject& o) {
    const QRectF local = o.contentBounds();
    if (local.isNull()) return;
    // The device transform holds the screen's pixel ratio, so layers are as sharp as the rest.
    const double scale = deviceScale(p);
    const double margin = o.blur * 2;
    const QRectF area = local.adjusted(-margin, -margin, margin, margin);
    const QTransform device = p.deviceTransform();
    const bool crisp = keepsPixels(device);
    const QPointF corner = device.map(area.topLeft());
    const QPoint pixel(static_cast<int>(std::floor(corner.x())),
                       static_cast<int>(std::floor(corner.y())));
    const QPointF offset = crisp ? corner - QPointF(pixel) : QPointF();
    const QSize pixels(
        std::max(1, static_cast<int>(std::ceil(area.width() * scale + offset.x()))),
        std::max(1, static_cast<int>(std::ceil(area.height() * scale + offset.y()))));
    if (pixels.width() * pixels.height() > 16'000'000) return;
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        lp.translate(offset);
        lp.scale(scale, scale);
        lp.translate(-area.topLeft());
        paintContent(lp, o);
    }
    if (!o.tint.isIdentity()) PictureEffects::tint(layer, o.tint);
    if (o.blur > 0) layer = PictureEffects::blurred(layer, o.blur * scale);
    if (crisp) blitAt(p, pixel, layer);
    else
        p.drawImage(area, layer);
}

void paintNode(QPainter& p, const DisplayObject& o) {
    if (!o.visible || o.alpha <= 0) return;
    p.save();
    p.setWorldTransform(o.localTransform() * p.worldTransform());
    p.setOpacity(p.opacity() * std::min(1.0, o.alpha));
    const auto* art = dynamic_cast<const ArtObject*>(&o);
    if (o.tint.isIdentity() && o.blur <= 0) paintContent(p, o);
    else if (art && o.children().empty())
        art->paintWith(p, o.tint, o.blur); // cached
    else
        paintLayered(p, o);
    p.restore();
}

// What a redraw of a region clips to: its bounding rectangle when that is at most twice the
// region's area, since a plain rectangle keeps every draw on the painter's direct paths;
// the region itself when it is scattered.
QRegion clipFor(const QRegion& region) {
    const auto area = [](const QRect& r) { return static_cast<long long>(r.width()) * r.height(); };
    long long covered = 0;
    for (const QRect& r : region) covered += area(r);
    const QRect box = region.boundingRect();
    return area(box) <= 2 * covered ? QRegion(box) : region;
}

} // namespace

void Renderer::paint(QPainter& painter, const DisplayObject& root) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintNode(painter, root);
}

void Renderer::paintRegion(QPainter& painter, const DisplayObject& root, const QRegion& region,
                           const QTransform& stageToDevice, QColor background) {
    if (region.isEmpty()) return;
    const QRegion clip = clipFor(region);
    painter.save();
    painter.setClipRegion(clip);
    painter.fillRect(clip.boundingRect(), background);
    painter.setTransform(stageToDevice);
    painter.setClipRect(QRectF(0, 0, Stage::kWidth, Stage::kHeight), Qt::IntersectClip);
    paint(painter, root);
    painter.restore();
}

QImage Renderer::picture(const DisplayObject& root, double scale, QColor background) {
    QImage image(static_cast<int>(Stage::kWidth * scale), static_cast<int>(Stage::kHeight * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.scale(scale, scale);
    paint(p, root);
    return image;
}
