#pragma once

#include <QColor>
#include <QPainter>

// Small round particles drawn from pictures made once for each colour and pixel size and set
// down at whole pixels, which costs a fraction of filling an antialiased ellipse each. A
// turned painter draws them filled as before.
namespace ParticleSprite {

// A puff fading from `color` at its middle to clear at radius `r` (stage units), cut to an
// ellipse `r` wide and `r * squash` tall. The colour's alpha is the puff's opacity.
void puff(QPainter& p, QPointF at, double r, double squash, const QColor& color);

// A disc of `color` with radii `rx` and `ry` (stage units).
void disc(QPainter& p, QPointF at, double rx, double ry, const QColor& color);

} // namespace ParticleSprite
