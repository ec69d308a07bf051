/*
 * Renders a picture in slices by running the same paint function against a shifted, clipped image.
 */
#include "platform/gui/BandedPicture.h"

#include <algorithm>

BandedPicture::BandedPicture(int width, int height, std::function<void(QPainter&)> paint)
    : width_(width), height_(height), paint_(std::move(paint)) {}

QImage BandedPicture::band(int top) const {
    // With a height of 300, the band from 256 gets 44 rows.
    return draw(top, std::min(kBandRows, height_ - top));
}

QImage BandedPicture::whole() const {
    return draw(0, height_);
}

QImage BandedPicture::draw(int top, int rows) const {
    QImage image(width_, rows, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setClipRect(0, 0, width_, rows);
    // Brings picture row top to image row 0.
    p.translate(0, -top);
    paint_(p);
    return image;
}
