#include "platform/gui/SvgArt.h"

#include <QHash>
#include <QSvgRenderer>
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

// Rasterised elements by file, element and pixel size.
QImage cachedPicture(const QString& file, const QString& element, QSize pixels) {
    static QHash<QString, QImage> pictures;
    const QString key = file + "#" + element + "@" + QString::number(pixels.width()) + "x" +
                        QString::number(pixels.height());
    auto it = pictures.find(key);
    if (it != pictures.end()) return *it;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (QSvgRenderer* r = rendererFor(file)) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        r->render(&p, element, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    if (pictures.size() > 2000) pictures.clear(); // a crude bound on memory
    return *pictures.insert(key, image);
}

} // namespace

QSizeF SvgArt::size(const QString& file, const QString& element) {
    QSvgRenderer* r = rendererFor(file);
    if (!r || !r->elementExists(element)) return {};
    return r->transformForElement(element).mapRect(r->boundsOnElement(element)).size();
}

void SvgArt::draw(QPainter& painter, const QString& file, const QString& element, QSizeF size) {
    if (size.isEmpty()) size = SvgArt::size(file, element);
    if (size.isEmpty()) return;
    // Rasterise at the scale the painter shows it, so art stays sharp when zoomed.
    const QTransform t = painter.deviceTransform();
    const double scale = std::max(0.05, std::sqrt(std::abs(t.determinant())));
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(size.width() * scale))),
                       std::max(1, static_cast<int>(std::ceil(size.height() * scale))));
    const QRectF target(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    painter.drawImage(target, cachedPicture(file, element, pixels));
}

ArtObject::ArtObject(std::string name, QString file, QString element, QSizeF size)
    : DisplayObject(std::move(name)), file(std::move(file)), element(std::move(element)),
      size(size) {}

void ArtObject::paint(QPainter& p) const { SvgArt::draw(p, file, element, size); }

QRectF ArtObject::ownBounds() const {
    const QSizeF s = size.isEmpty() ? SvgArt::size(file, element) : size;
    return QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height());
}
