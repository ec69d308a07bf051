#pragma once

#include "bench/SubBand.h"

#include <QPainter>
#include <QPainterPath>

// Substance bands drawn once per look and size and then taken from a cache.
namespace BandPicture {

// Draws a band of that look standing on (0, 0), `size` stage units wide and high; cut to
// `inside` (when given) as it lies `bottom` stage units below the bottom of the inside.
void draw(QPainter& painter, const BandLook& look, QSizeF size,
          const QPainterPath* inside = nullptr, double bottom = 0);

} // namespace BandPicture
