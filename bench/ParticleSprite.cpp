/*
 * Draws particles by copying small kept pictures instead of filling shapes. puff() and disc() hand
 * over to place(), which turns the size on screen into a Key, gets the picture from spriteFor()
 * and sets it down in device pixels. If place() declines because the painter is turned, they fill
 * the ellipse directly.
 */
#include "bench/ParticleSprite.h"

#include "platform/gui/PictureCache.h"

#include <QImage>
#include <QRadialGradient>
#include <cmath>

namespace {

enum class Shape { Puff, Disc };

// Equal keys must mean identical pixels, so whatever makeSprite() draws from has to be in here and
// in qHash().
struct Key {
    Shape shape;
    QRgb rgb;
    int stepsX, stepsY; // radii in steps of the shape's pixel step
    int squashPercent;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(k.shape), k.rgb, k.stepsX, k.stepsY, k.squashPercent);
}

// A soft puff looks the same a fraction of a pixel wider; a small disc's edge does not.
double pixelStep(Shape shape) {
    return shape == Shape::Puff ? 1 : 0.5;
}

constexpr qsizetype kMostBytes = 16 << 20; // kept sprites' pixels

// A radial fade from `color` at `centre` to clear at `radius`.
QRadialGradient fadeOf(QPointF centre, double radius, const QColor& color) {
    QRadialGradient fade(centre, radius);
    fade.setColorAt(0, color);
    QColor clear = color;
    clear.setAlpha(0);
    fade.setColorAt(1, clear);
    return fade;
}

QImage makeSprite(const Key& k) {
    const double rx = k.stepsX * pixelStep(k.shape), ry = k.stepsY * pixelStep(k.shape);
    const double squash = k.squashPercent / 100.0;
    // The size is always even, which puts the centre on a whole pixel, and leaves a spare pixel on
    // each side for the soft edge: rx = 1.5 gives 6.
    const int w = 2 * static_cast<int>(std::ceil(rx)) + 2;
    const int h = 2 * static_cast<int>(std::ceil(ry * squash)) + 2;
    QImage sprite(w, h, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    // A radius that rounds to nothing gives a clear picture rather than a null one, which
    // spriteFor() would take for a miss.
    if (rx <= 0 || ry <= 0) return sprite;
    QPainter sp(&sprite);
    sp.setRenderHint(QPainter::Antialiasing);
    sp.setPen(Qt::NoPen);
    sp.translate(w / 2, h / 2);
    sp.scale(rx, ry);
    const QColor colour = QColor::fromRgb(k.rgb);
    if (k.shape == Shape::Puff) sp.setBrush(fadeOf(QPointF(), 1, colour));
    else
        sp.setBrush(colour);
    // The fade keeps its full radius and the squash only cuts the ellipse, matching the direct
    // drawing in puff().
    sp.drawEllipse(QPointF(), 1.0, squash);
    return sprite;
}

QImage spriteFor(const Key& k) {
    static PictureCache<Key> sprites(kMostBytes);
    QImage sprite = sprites.find(k);
    if (sprite.isNull()) {
        sprite = makeSprite(k);
        sprites.insert(k, sprite);
    }
    return sprite;
}

// A disc of 1.6 pixels becomes 3 steps, drawn as 1.5; a puff of 10.4 becomes 10.
int steps(Shape shape, double pixels) {
    return static_cast<int>(std::lround(pixels / pixelStep(shape)));
}

// Sets the sprite of `shape` down centred on `at`, or returns false when the painter turns.
bool place(QPainter& p, Shape shape, QPointF at, double rx, double ry, double squash,
           const QColor& color) {
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxScale) return false;
    // The alpha is forced to full, so a fading particle keeps using one sprite; its opacity is
    // applied when the sprite is drawn.
    const Key key{shape, color.rgb() | 0xFF000000u, steps(shape, rx * std::abs(t.m11())),
                  steps(shape, ry * std::abs(t.m22())),
                  static_cast<int>(std::lround(squash * 100))};
    const QImage sprite = spriteFor(key);
    const QPointF centre = t.map(at);
    // The transform, hint and opacity changed below must not leak into the caller's later drawing.
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setOpacity(p.opacity() * color.alphaF());
    p.drawImage(QPointF(std::round(centre.x() - sprite.width() / 2),
                        std::round(centre.y() - sprite.height() / 2)),
                sprite);
    p.restore();
    return true;
}

} // namespace

namespace ParticleSprite {

void puff(QPainter& p, QPointF at, double r, double squash, const QColor& color) {
    if (place(p, Shape::Puff, at, r, r, squash, color)) return;
    p.setPen(Qt::NoPen);
    p.setBrush(fadeOf(at, r, color));
    p.drawEllipse(at, r, r * squash);
}

void disc(QPainter& p, QPointF at, double rx, double ry, const QColor& color) {
    if (place(p, Shape::Disc, at, rx, ry, 1, color)) return;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(at, rx, ry);
}

} // namespace ParticleSprite
