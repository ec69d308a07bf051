#include "bench/ParticleSprite.h"
#include "tests/fixtures/Coverage.h"

#include <QImage>
#include <QRadialGradient>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    bool puff; // else a disc
    QTransform view;
    QPointF at;
    double rx, ry; // a puff's radius and squash as rx and ry / rx
    double alpha;
};

// A particle drawn by `draw` in the particle's colour on a clear picture seen through the case's
// view.
template <typename Draw> QImage drawn(const Case& c, Draw draw) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(c.view);
    p.setPen(Qt::NoPen);
    QColor colour(255, 240, 200);
    colour.setAlphaF(c.alpha);
    draw(p, colour);
    return image;
}

// The particle drawn the plain way, with a filled antialiased ellipse.
QImage filled(const Case& c) {
    return drawn(c, [&c](QPainter& p, const QColor& colour) {
        if (c.puff) {
            QRadialGradient fade(c.at, c.rx);
            fade.setColorAt(0, colour);
            fade.setColorAt(1, QColor(255, 240, 200, 0));
            p.setBrush(fade);
            p.drawEllipse(c.at, c.rx, c.rx * c.ry);
        } else {
            p.setBrush(colour);
            p.drawEllipse(c.at, c.rx, c.ry);
        }
    });
}

QImage sprited(const Case& c) {
    return drawn(c, [&c](QPainter& p, const QColor& colour) {
        if (c.puff) ParticleSprite::puff(p, c.at, c.rx, c.ry, colour);
        else
            ParticleSprite::disc(p, c.at, c.rx, c.ry, colour);
    });
}

} // namespace

// A particle set down from a sprite covers as much as the filled one and in the same place,
// at any scale, offset and opacity; a turned painter gets the filled one itself.
TEST(ParticleSpriteTest, ASpriteCoversWhatTheFilledParticleCovers) {
    const QTransform turned = QTransform().translate(100, 100).rotate(30);
    const std::vector<Case> cases{
        {"puff at the stage's scale", true, QTransform(), {60.3, 80.7}, 20, 0.8, 0.42},
        {"puff on a smaller, stretched view",
         true,
         QTransform::fromScale(0.41, 0.82),
         {150.2, 90.6},
         30,
         0.75,
         0.3},
        {"puff drawn twice as large", true, QTransform::fromScale(2, 2), {50.25, 50.75}, 9, 0.8, 1},
        {"small disc", false, QTransform::fromTranslate(10.4, 3.3), {70, 70}, 3.2, 4.2, 0.75},
        {"spark halo", false, QTransform::fromScale(0.82, 0.82), {100.5, 100.5}, 9, 9, 0.35},
        {"puff on a turned painter", true, turned, {10, 10}, 20, 0.8, 0.5},
        {"disc on a turned painter", false, turned, {-10, 5}, 6, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Coverage want = Coverage::of(filled(c)), got = Coverage::of(sprited(c));
        ASSERT_GT(want.total, 1);
        EXPECT_NEAR(got.total, want.total, want.total * 0.06 + 2);
        EXPECT_NEAR(got.centre.x(), want.centre.x(), 0.6);
        EXPECT_NEAR(got.centre.y(), want.centre.y(), 0.6);
    }
}
