#pragma once

#include "platform/gui/DisplayObject.h"

#include <QImage>

// The colour tint and the soft blur, applied to a picture.
namespace PictureEffects {

// Multiplies each channel of a premultiplied picture.
void tint(QImage& image, const ColorTint& tint);
// A soft blur of about the radius, in pixels.
QImage blurred(const QImage& image, double radiusPixels);

} // namespace PictureEffects
