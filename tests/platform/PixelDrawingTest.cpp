// Pictures set down pixel for pixel must land where drawing straight onto the painter puts
// the same drawing: at fractions of a pixel, at other scales, on a screen of two pixels a
// point, and resampled under a turn or a mirror.
#include "platform/gui/CachedDrawing.h"
#include "platform/gui/CrispBlit.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "tests/fixtures/PictureDifference.h"

#include <QPainterPath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A soft ring and a bar with antialiased edges: any shift by part of a pixel shows.
void ring(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(240, 200, 60), 3));
    p.setBrush(QColor(40, 160, 220, 180));
    p.drawEllipse(QRectF(2, 2, 36, 30));
    p.fillRect(QRectF(8.5, 14.25, 20, 3), Qt::white);
}

const QRectF kRingBox(0, 0, 40, 34);

// One way to place a drawing: the transform set on the painter, and the device pixels for each
// point of the image.
struct Placement {
    const char* what;
    double pixelRatio;
    std::function<void(QPainter&)> place;
    bool resampled = false; // pictures cannot keep their pixels here
};

const std::vector<Placement>& setups() {
    static const std::vector<Placement> all{
        {"at whole pixels", 1, [](QPainter& p) { p.translate(20, 30); }},
        {"at a half pixel", 1, [](QPainter& p) { p.translate(20.5, 30.5); }},
        {"at quarters", 1, [](QPainter& p) { p.translate(20.25, 30.75); }},
        {"scaled", 1,
         [](QPainter& p) {
             p.translate(7.3, 9.6);
             p.scale(1.5, 1.5);
         }},
        {"two pixels a point", 2, [](QPainter& p) { p.translate(10.3, 12.2); }},
        {"turned", 1,
         [](QPainter& p) {
             p.translate(50, 20);
             p.rotate(30);
         },
         true},
        {"mirrored", 1,
         [](QPainter& p) {
             p.translate(80, 20);
             p.scale(-1, 1);
         },
         true},
    };
    return all;
}

// The image has 120 by 100 points, so at a ratio of 2 it holds 240 by 200 pixels while the drawing
// code keeps the same coordinates. The opaque black ground turns any difference in coverage into
// one of colour.
QImage drawn(const Placement& setup, const std::function<void(QPainter&)>& draw) {
    QImage image(QSize(120, 100) * setup.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(setup.pixelRatio);
    image.fill(Qt::black);
    QPainter p(&image);
    setup.place(p);
    draw(p);
    return image;
}

} // namespace

TEST(PixelPlaceTest, SplitsAPointIntoAPixelAndQuarters) {
    struct Case {
        QPointF device;
        QPoint pixel, phase;
    };
    // Each coordinate is rounded to the nearest quarter, then split into the whole pixel below it
    // and the quarters left over. 10.3 becomes 10.25, pixel 10 and phase 1; 10.9 becomes 11, so
    // the pixel moves on and the phase is 0. Negative values round down too: -0.3 becomes -0.25,
    // which is pixel -1 and phase 3, so a phase stays within 0 to 3.
    const std::vector<Case> cases{
        {{10, 20}, {10, 20}, {0, 0}},
        {{10.3, 20.5}, {10, 20}, {1, 2}},
        {{10.9, 20.8}, {11, 20}, {0, 3}},
        {{-0.3, -2.6}, {-1, -3}, {3, 2}},
    };
    for (const Case& c : cases) {
        const PixelPlace place = PixelPlace::of(c.device);
        EXPECT_EQ(place.pixel, c.pixel) << c.device.x() << " " << c.device.y();
        EXPECT_EQ(place.phase, c.phase) << c.device.x() << " " << c.device.y();
    }
}

TEST(CachedDrawingTest, LandsWhereTheDrawingItselfWould) {
    // The turned and mirrored placements are included: the drawing must land right there too,
    // though its pixels are resampled.
    for (const Placement& setup : setups()) {
        const QImage direct = drawn(setup, ring);
        const QImage cached =
            drawn(setup, [](QPainter& p) { CachedDrawing::draw(p, "test ring", kRingBox, ring); });
        // A quarter pixel of placement moves an edge by at most an eighth of a pixel.
        EXPECT_LE(largestDifference(direct, cached), 48) << setup.what;
    }
}

TEST(CachedDrawingTest, DrawsOnceForAsLongAsItsKeyAndPlaceStay) {
    // Counts the real paintings; a picture taken from the cache leaves it alone. The cache is
    // reached through a static call and may outlive a test, so the keys here differ from those of
    // the other tests.
    int paints = 0;
    const auto counted = [&](QPainter& p) {
        ++paints;
        ring(p);
    };
    const auto drawAt = [&](const QString& key, QPointF at, double scale) {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.translate(at);
        p.scale(scale, scale);
        CachedDrawing::draw(p, key, kRingBox, counted);
    };
    drawAt("counted ring", {10, 10}, 1);
    // The move is by 50 and 80 whole pixels, so the phase stays (0, 0) and the first picture
    // serves again.
    drawAt("counted ring", {60, 90}, 1);
    EXPECT_EQ(paints, 1) << "moved by whole pixels, the picture is the same";
    // These three calls change one thing each against the second call: the phase across becomes 2,
    // the scale doubles, or the key differs. That makes one painting and three more.
    drawAt("counted ring", {60.5, 90}, 1);
    drawAt("counted ring", {60, 90}, 2);
    drawAt("counted ring, changed", {60, 90}, 1);
    EXPECT_EQ(paints, 4) << "a new phase, scale or key is drawn anew";
}

TEST(SvgArtTest, ArtFromThePictureCacheLandsWhereArtDrawnDirectlyDoes) {
    for (const Placement& setup : setups()) {
        // Art under a turn or a mirror is left out, so the limit below is judged only where
        // pictures keep their pixels.
        if (setup.resampled) continue;
        const auto art = [](QPainter& p) { SvgArt::draw(p, "panel", "pMenu", {40, 40}); };
        const QImage cached = drawn(setup, art);
        QImage direct;
        {
            // Art is drawn directly for as long as this object lives. The inner block ends it
            // before the next placement, whose first picture has to come from the cache again.
            const SvgArt::OneOff once;
            direct = drawn(setup, art);
        }
        // The cached picture is made a whole number of pixels wide: a stretch of under one.
        EXPECT_LE(largestDifference(direct, cached), 48) << setup.what;
    }
}

TEST(RendererTest, ATintedGroupLandsWhereTintedArtDoes) {
    // One position on whole pixels, one on exact quarters, and one that falls between quarters and
    // has to be rounded.
    for (const QPointF at : {QPointF(300, 300), QPointF(300.5, 300.25), QPointF(301.7, 299.4)}) {
        const ColorTint shade{0.6, 0.8, 0.7};
        auto art = std::make_shared<ArtObject>("art", "panel", "pMenu");
        art->x = at.x();
        art->y = at.y();
        art->tint = shade;
        Stage alone;
        alone.addChild(art);

        auto group = std::make_shared<DisplayObject>("group");
        group->x = at.x();
        group->y = at.y();
        group->tint = shade;
        // The art itself has no tint and sits at the group's origin, so both position and shade
        // reach it through the group alone.
        group->addChild(std::make_shared<ArtObject>("art", "panel", "pMenu"));
        Stage grouped;
        grouped.addChild(group);

        // Both stages are rendered whole, so a tinted group that shifted or cut its art anywhere
        // would raise the largest difference.
        EXPECT_LE(largestDifference(Renderer::picture(alone), Renderer::picture(grouped)), 40)
            << at.x() << " " << at.y();
    }
}
