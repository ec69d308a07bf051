#include "platform/gui/SvgArt.h"

#include "platform/gui/CrispBlit.h"
#include "platform/gui/PictureCache.h"
#include "platform/gui/PictureEffects.h"

#include <QHash>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QSvgRenderer* rendererFor(const QString& file) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(file);
    if (it == renderers.end())
        it = renderers.insert(file, std::make_shared<QSvgRenderer>(":/assets/" + file + ".svg"));
    return it->get()->isValid() ? it->get() : nullptr;
}

struct PictureKey {
    QString file, element;
    QSize pixels;
    ColorTint tint;
    int blurPixels;
    QPoint phase; // quarter pixels the art is moved by inside the picture
    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.file, k.element, k.pixels.width(), k.pixels.height(),
                      qRound(k.tint.red * 255), qRound(k.tint.green * 255),
                      qRound(k.tint.blue * 255), k.blurPixels, k.phase.x(), k.phase.y());
}

int oneOffDepth = 0; // pictures drawn while above 0 are not kept

// Rasterised elements by file, element, pixel size, tint, blur and phase. A blurred picture
// has a margin of twice its radius on every side, and a picture of art moved by part of a
// pixel one pixel more on the right and at the bottom.
QImage cachedPicture(const PictureKey& key) {
    static PictureCache<PictureKey> cache(48 << 20);
    if (QImage kept = cache.find(key); !kept.isNull()) return kept;
    const int margin = key.blurPixels * 2;
    const QSize spill(key.phase.x() > 0 ? 1 : 0, key.phase.y() > 0 ? 1 : 0);
    QImage image(key.pixels + QSize(2 * margin, 2 * margin) + spill,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (QSvgRenderer* r = rendererFor(key.file)) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF corner = QPointF(margin, margin) + PixelPlace::offsetOf(key.phase);
        r->render(&p, key.element, QRectF(corner, QSizeF(key.pixels)));
    }
    if (!key.tint.isIdentity()) PictureEffects::tint(image, key.tint);
    if (key.blurPixels > 0) image = PictureEffects::blurred(image, key.blurPixels);
    if (oneOffDepth == 0) cache.insert(key, image);
    return image;
}

} // namespace

QSizeF SvgArt::size(const QString& file, const QString& element) {
    QSvgRenderer* r = rendererFor(file);
    if (!r || !r->elementExists(element)) return {};
    return r->transformForElement(element).mapRect(r->boundsOnElement(element)).size();
}

void SvgArt::draw(QPainter& painter, const QString& file, const QString& element, QSizeF size,
                  const ColorTint& tint, double blur) {
    if (size.isEmpty()) size = SvgArt::size(file, element);
    if (size.isEmpty()) return;
    // Rasterise at the scale the painter shows it, so art stays sharp when zoomed.
    const double scale = deviceScale(painter);
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(size.width() * scale))),
                       std::max(1, static_cast<int>(std::ceil(size.height() * scale))));
    // Tints are kept to 1/255 steps and blurs to whole pixels, so the cache stays small.
    const ColorTint steps{std::round(tint.red * 255) / 255, std::round(tint.green * 255) / 255,
                          std::round(tint.blue * 255) / 255};
    const int blurPixels = static_cast<int>(std::round(blur * scale));
    const double margin = 2.0 * blurPixels / scale;
    const QRectF target(-size.width() / 2 - margin, -size.height() / 2 - margin,
                        size.width() + 2 * margin, size.height() + 2 * margin);
    // A picture made once gets the art drawn straight into it, with no raster in between.
    QSvgRenderer* direct =
        oneOffDepth > 0 && tint.isIdentity() && blurPixels == 0 ? rendererFor(file) : nullptr;
    if (direct) return direct->render(&painter, element, target);
    const QTransform device = painter.deviceTransform();
    PictureKey key{file, element, pixels, steps, blurPixels, {}};
    if (!keepsPixels(device)) return painter.drawImage(target, cachedPicture(key));
    // Set down pixel for pixel, with the art drawn inside at its place to a quarter pixel.
    const PixelPlace place = PixelPlace::of(device.map(target.topLeft()));
    key.phase = place.phase;
    blitAt(painter, place.pixel, cachedPicture(key));
}

SvgArt::OneOff::OneOff() {
    ++oneOffDepth;
}

SvgArt::OneOff::~OneOff() {
    --oneOffDepth;
}

ArtObject::ArtObject(std::string name, QString file, QString element, QSizeF size)
    : DisplayObject(std::move(name)), file(std::move(file)), element(std::move(element)),
      size(size) {}

void ArtObject::paint(QPainter& p) const {
    SvgArt::draw(p, file, element, size);
}

void ArtObject::paintWith(QPainter& p, const ColorTint& tint, double blur) const {
    SvgArt::draw(p, file, element, size, tint, blur);
}

QRectF ArtObject::ownBounds() const {
    const QSizeF s = size.isEmpty() ? SvgArt::size(file, element) : size;
    return QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height());
}
