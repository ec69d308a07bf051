// On a screen of two device pixels a point the stage is drawn at the full device resolution:
// what the window paints equals a picture drawn at twice the size, never an upscaled one.
#include "platform/gui/Renderer.h"
#include "platform/gui/SvgArt.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/PictureDifference.h"

#include <QPainter>

namespace {

QImage paintedAtPixelRatio(const DisplayObject& root, double ratio) {
    QImage image(static_cast<int>(Stage::kWidth * ratio), static_cast<int>(Stage::kHeight * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter p(&image);
    Renderer::paint(p, root);
    return image;
}

} // namespace

TEST_F(AppFixture, TheStageAtPixelRatioTwoIsDrawnAtFullResolution) {
    start();
    frames(AppRoot::kIntroFrames + 20); // the welcome card: text, art and outlines
    // A blurred group with art in it is drawn through a layer of its own.
    auto group = std::make_shared<DisplayObject>("blurred");
    group->addChild(std::make_shared<ArtObject>("art", "panel", "pMenu"));
    group->x = 300;
    group->y = 300;
    group->blur = 2;
    stage->addChild(group);

    const QImage sharp = Renderer::picture(*stage, 2);
    const QImage painted = paintedAtPixelRatio(*stage, 2);
    ASSERT_EQ(painted.size(), QSize(2048, 1536));
    EXPECT_LE(largestDifference(painted, sharp), 2);
    const QImage upscaled = Renderer::picture(*stage, 1).scaled(sharp.size(), Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation);
    EXPECT_GT(largestDifference(upscaled, sharp), 40) << "the check tells sharp from upscaled";
}
