#include "bench/BandPicture.h"

#include "platform/gui/CrispBlit.h"
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <cmath>

namespace {

struct Key {
    BandLook look;
    QSize pixels;
    const QPainterPath* inside; // the shape the band is cut to, or none
    int bottom;                 // stage units below the bottom of the inside
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, k.look.state, k.look.color, qRound(k.look.colorAlpha * 255),
                      k.look.pattern, k.pixels.width(), k.pixels.height(),
                      reinterpret_cast<quintptr>(k.inside), k.bottom);
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return c;
}

// Grains, crystals, flakes or powder scattered over a solid, by the table's pattern.
void paintTexture(QPainter& p, const QRectF& r, int pattern, const QColor& tone) {
    if (pattern <= 1) return;
    QRandomGenerator rng(static_cast<quint32>(pattern * 7919));
    const int count = static_cast<int>(r.width() * r.height() / (pattern == 4 ? 14 : 40)) + 3;
    const QColor light = withAlpha(tone.lighter(150), 0.55);
    const QColor dark = withAlpha(tone.darker(160), 0.45);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(r.left() + rng.generateDouble() * r.width(),
                         r.top() + rng.generateDouble() * r.height());
        const double size = pattern == 4 ? 0.8 : 1.5 + rng.generateDouble() * 2.5;
        p.setBrush(i % 2 ? light : dark);
        switch (pattern) {
        case 3: { // crystals
            QPolygonF facet;
            for (int k = 0; k < 4; ++k) {
                const double a = k * M_PI / 2 + rng.generateDouble() * 0.6;
                facet << at + QPointF(std::cos(a), std::sin(a)) * size * 1.4;
            }
            p.drawPolygon(facet);
            break;
        }
        case 5: // lumps
            p.drawRoundedRect(QRectF(at, QSizeF(size * 2.2, size * 1.6)), 1.2, 1.2);
            break;
        case 6: // flakes
            p.drawEllipse(at, size * 1.8, size * 0.6);
            break;
        default: // grains and powder
            p.drawEllipse(at, size, size);
        }
    }
}

// What makes a clear liquid read as liquid against the glass: a body that deepens toward the
// bottom and a lit layer just under the surface, where the light enters.
void paintDepth(QPainter& p, const QRectF& r) {
    QLinearGradient depth(0, r.top(), 0, r.bottom());
    depth.setColorAt(0, QColor(205, 230, 245, 55));
    depth.setColorAt(1, QColor(120, 160, 190, 95));
    p.fillRect(r, depth);
    const double lit = std::min(8.0, r.height());
    QLinearGradient entry(0, r.top(), 0, r.top() + lit);
    entry.setColorAt(0, QColor(230, 245, 255, 90));
    entry.setColorAt(1, QColor(230, 245, 255, 0));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), lit), entry);
}

void paintBand(QPainter& p, const BandLook& look, const QRectF& r) {
    const QColor tone = QColor::fromRgb(look.color);
    switch (look.state) {
    case 1: { // solid: opaque grains, darker toward the bottom
        QLinearGradient body(0, r.top(), 0, r.bottom());
        body.setColorAt(0, withAlpha(tone.lighter(112), look.colorAlpha));
        body.setColorAt(1, withAlpha(tone.darker(125), look.colorAlpha));
        p.fillRect(r, body);
        paintTexture(p, r, std::max(2, look.pattern), tone);
        break;
    }
    case 3: { // gas: a haze thinning upward
        QLinearGradient haze(0, r.top(), 0, r.bottom());
        haze.setColorAt(0, withAlpha(tone, look.colorAlpha * 0.3));
        haze.setColorAt(1, withAlpha(tone, look.colorAlpha));
        p.fillRect(r, haze);
        break;
    }
    default: { // liquid and solution: clear depth with the table's colour over it
        if (look.state != 4) paintDepth(p, r);
        QLinearGradient colour(r.left(), 0, r.right(), 0);
        colour.setColorAt(0, withAlpha(tone.darker(115), look.colorAlpha));
        colour.setColorAt(0.35, withAlpha(tone, look.colorAlpha * 0.85));
        colour.setColorAt(1, withAlpha(tone.darker(130), look.colorAlpha));
        p.fillRect(r, colour);
        if (look.pattern > 1) paintTexture(p, r, look.pattern, tone);
        // Light bent by the curved wall.
        p.fillRect(QRectF(r.left() + r.width() * 0.12, r.top(), r.width() * 0.05, r.height()),
                   QColor(255, 255, 255, 26));
    }
    }
}

QImage picture(const Key& key, QSizeF size) {
    static QHash<Key, QImage> cache;
    if (auto it = cache.find(key); it != cache.end()) return *it;
    QImage image(key.pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(key.pixels.width() / size.width(), key.pixels.height() / size.height());
        if (key.inside) // the band's own space: its bottom centre is the origin
            p.setClipPath(key.inside->translated(size.width() / 2, size.height() - key.bottom));
        paintBand(p, key.look, QRectF(QPointF(0, 0), size));
    }
    if (cache.size() > 3000) cache.clear(); // a crude bound on memory
    return *cache.insert(key, image);
}

} // namespace

void BandPicture::draw(QPainter& painter, const BandLook& look, QSizeF size,
                       const QPainterPath* inside, double bottom) {
    const double scale = deviceScale(painter);
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(size.width() * scale))),
                       std::max(1, static_cast<int>(std::ceil(size.height() * scale))));
    const QRectF target(-size.width() / 2, -size.height(), size.width(), size.height());
    drawCrisp(painter, target,
              picture({look, pixels, inside, static_cast<int>(std::round(bottom))}, size));
}
