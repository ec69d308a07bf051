#include "bench/DevicePicture.h"

#include <cmath>

namespace {

// Rounds to a sixteenth: the steps at which a picture is made within a pixel, fine enough
// that a thin bright line does not visibly move.
double sixteenth(double v) {
    return std::round(v * 16) / 16;
}

} // namespace

DevicePicture::Placement DevicePicture::placementOf(const QTransform& device, const QRectF& box) {
    const QRectF covered = device.mapRect(box);
    const QPointF whole(std::floor(covered.left()), std::floor(covered.top()));
    const QPointF within(sixteenth(covered.left() - whole.x()),
                         sixteenth(covered.top() - whole.y()));
    // Scale and turn as the painter does, with the box's corner a fraction of a pixel in.
    const QPointF shift = within - covered.topLeft();
    const QTransform view(device.m11(), device.m12(), device.m21(), device.m22(),
                          device.dx() + shift.x(), device.dy() + shift.y());
    const QSize pixels(static_cast<int>(std::ceil(covered.width() + within.x())) + 1,
                       static_cast<int>(std::ceil(covered.height() + within.y())) + 1);
    return {view, pixels, whole.toPoint()};
}

bool DevicePicture::sameView(const QTransform& a, const QTransform& b) {
    const auto near = [](double u, double v) { return std::abs(u - v) < 1e-6; };
    return near(a.m11(), b.m11()) && near(a.m12(), b.m12()) && near(a.m21(), b.m21()) &&
           near(a.m22(), b.m22()) && near(a.dx(), b.dx()) && near(a.dy(), b.dy());
}

void DevicePicture::setDown(QPainter& p, QPoint corner) const {
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(corner, picture_);
    p.restore();
}
