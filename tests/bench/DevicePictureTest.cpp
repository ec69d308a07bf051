#include "bench/DevicePicture.h"
#include "tests/fixtures/Coverage.h"

#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

// A tipped bottle-like shape: a body and a neck, in its own units.
void bottle(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 230, 255, 180));
    p.drawRoundedRect(QRectF(-20, -10, 40, 50), 6, 6);
    p.drawRect(QRectF(-6, -30, 12, 20));
}

QImage drawnThrough(const QTransform& view, DevicePicture* kept) {
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(view);
    if (kept) kept->draw(p, QRectF(-20, -30, 40, 70), false, bottle);
    else
        bottle(p);
    return image;
}

} // namespace

// A part drawn from its kept picture lands where the turned painter would draw it, and the
// picture follows the painter when it moves or turns again.
TEST(DevicePictureTest, AKeptPictureLandsWhereTheDrawingWould) {
    const std::vector<QTransform> views{
        QTransform().translate(120.3, 110.8).rotate(-35),
        QTransform().translate(80.6, 140.1).rotate(-35),
        QTransform().translate(100.5, 100.5).rotate(60).scale(0.82, 0.82),
        QTransform().translate(130, 90).rotate(170).scale(1.5, 1.5),
    };
    DevicePicture kept; // one picture, carried through every view in turn
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        const Coverage want = Coverage::of(drawnThrough(views[i], nullptr));
        const Coverage got = Coverage::of(drawnThrough(views[i], &kept));
        EXPECT_NEAR(got.total, want.total, want.total * 0.03);
        EXPECT_NEAR(got.centre.x(), want.centre.x(), 0.3);
        EXPECT_NEAR(got.centre.y(), want.centre.y(), 0.3);
    }
}
