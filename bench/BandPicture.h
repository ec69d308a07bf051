#pragma once

#include "bench/SubBand.h"

#include <QPainter>

// Substance bands drawn once per look and size and then taken from a cache.
namespace BandPicture {

// Draws a band of that look standing on (0, 0), `size` stage units wide and high.
void draw(QPainter& painter, const BandLook& look, QSizeF size);

} // namespace BandPicture
