/*
 * Changes the look of whole pictures: tint rewrites the pixels in place, while blurred returns a
 * new picture of the same size.
 */
#include "platform/gui/PictureEffects.h"

#include <algorithm>

namespace PictureEffects {

void tint(QImage& image, const ColorTint& t) {
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col) {
            const QRgb c = line[col];
            const int a = qAlpha(c);
            auto scaled = [a](int channel, double factor) {
                // A premultiplied channel may not exceed its alpha: with alpha 128, red 100 at
                // factor 2 becomes 128, not 200.
                return std::clamp(static_cast<int>(channel * factor), 0, a);
            };
            line[col] = qRgba(scaled(qRed(c), t.red), scaled(qGreen(c), t.green),
                              scaled(qBlue(c), t.blue), a);
        }
    }
}

QImage blurred(const QImage& image, double radiusPixels) {
    // Scaled down and back up smoothly: cheap, and soft enough for depth of field.
    const double factor = std::clamp(1.0 / (1 + radiusPixels / 2), 0.05, 1.0);
    // Radius 6 gives factor 0.25, so 200 by 100 shrinks to 50 by 25; neither side may fall to
    // zero.
    const QSize small(std::max(1, static_cast<int>(image.width() * factor)),
                      std::max(1, static_cast<int>(image.height() * factor)));
    return image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace PictureEffects
