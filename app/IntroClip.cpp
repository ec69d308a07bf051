/*
 * Makes the clips and the overlay around the start of the app: the intro, the veil that fades in
 * the built app, and the corner mask. The painters work out opacity and position from the frame
 * number alone and keep no state between frames, and all three objects have touch turned off.
 */
#include "app/IntroClip.h"

#include "platform/gui/SvgArt.h"

#include <QFont>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kFadeInFrames = 16;

// Eases from 0 to 1 with no jump in speed at the ends; 0.25 gives 0.15625. The clamp lets callers
// pass times before the start or after the end.
double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

void drawTitle(QPainter& p, const QString& text, double size, double y, double opacity,
               int weight) {
    if (opacity <= 0) return;
    QFont font("DejaVu Sans");
    font.setPixelSize(static_cast<int>(size));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(font);
    p.setOpacity(opacity);
    p.setPen(QColor(0xEE, 0xF3, 0xF7));
    p.drawText(QRectF(0, y, 1024, size * 1.5), Qt::AlignCenter, text);
}

void drawLogo(QPainter& p, double rise, double glow) {
    p.save();
    p.setOpacity(rise);
    QRadialGradient halo(512, 300, 190);
    halo.setColorAt(0, QColor(0x2E, 0xC4, 0xB6, static_cast<int>(70 + 50 * glow)));
    halo.setColorAt(1, QColor(0x2E, 0xC4, 0xB6, 0));
    p.fillRect(QRectF(312, 100, 400, 400), halo);
    // The logo starts 40 units low and settles at y = 300 as `rise` reaches 1.
    p.translate(512, 300 + (1 - rise) * 40);
    SvgArt::draw(p, "intro", "introLogo");
    p.restore();
}

void paintIntro(QPainter& p, int frame, int total) {
    QRadialGradient sky(512, 300, 620);
    sky.setColorAt(0, QColor(0x2B, 0x3A, 0x4A));
    sky.setColorAt(1, QColor(0x0B, 0x11, 0x18));
    p.fillRect(QRectF(0, 0, 1024, 768), sky);

    // What is not seen yet is not drawn, so the first frame comes quickly.
    const double rise = smooth((frame - 1) / 30.0);
    if (rise > 0) drawLogo(p, rise, 0.5 + 0.5 * std::sin(frame / 9.0));

    p.save();
    drawTitle(p, "Corvane", 64, 440, smooth((frame - 22) / 20.0), QFont::Bold);
    drawTitle(p, "A virtual chemistry lab", 22, 530, smooth((frame - 38) / 20.0) * 0.8,
              QFont::Normal);
    p.restore();

    // The last 14 frames darken to black: with a total of 110, frame 103 gives 0.5 and an alpha of
    // 127.
    const double out = smooth((frame - (total - 14)) / 14.0);
    if (out > 0) p.fillRect(QRectF(0, 0, 1024, 768), QColor(0, 0, 0, static_cast<int>(255 * out)));
}

} // namespace

std::shared_ptr<Clip> makeIntro(int totalFrames) {
    auto intro = std::make_shared<Clip>("intro", totalFrames);
    intro->touchEnabled = false;
    intro->setPainter([totalFrames](QPainter& p, int f) { paintIntro(p, f, totalFrames); },
                      QRectF(0, 0, 1024, 768));
    intro->play();
    return intro;
}

std::shared_ptr<Clip> makeFadeIn() {
    auto veil = std::make_shared<Clip>("FadeIn", kFadeInFrames);
    veil->touchEnabled = false;
    veil->setPainter(
        [](QPainter& p, int f) {
            // Frame 1 is fully black and frame 16 clear; dividing by one less than the frame count
            // makes both ends exact.
            const double left = 1 - smooth((f - 1.0) / (kFadeInFrames - 1));
            p.fillRect(QRectF(0, 0, 1024, 768), QColor(0, 0, 0, static_cast<int>(255 * left)));
        },
        QRectF(0, 0, 1024, 768));
    // A shared pointer captured here would make the veil own itself and never be freed. The
    // removal comes last, as it may release the last owner.
    veil->setScript(kFadeInFrames, [raw = veil.get()] {
        raw->stop();
        raw->removeFromParent();
    });
    veil->play();
    return veil;
}

std::shared_ptr<DisplayObject> makeMaskCorner() {
    auto mask = std::make_shared<ArtObject>("MaskCorner", "panel", "cornerMask");
    mask->x = 512;
    mask->y = 384;
    mask->touchEnabled = false;
    return mask;
}
