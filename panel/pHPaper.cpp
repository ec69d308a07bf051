/*
 * Draws the paper strip and its scale card as a clip of 21 frames, with the painter deriving the
 * fade-in and the dip from the frame number. Scripts halt the clip on its hidden, ready, reading
 * and error frames, so its owner starts each stretch with a jump. The wetted tip and the two
 * pointers are separate children that start transparent; the owner tints, places and fades them in
 * once there is a reading.
 */
#include "panel/pHPaper.h"

#include "panel/pHScale.h"

#include <QPainterPath>

namespace {

constexpr int kFrames = 21;
constexpr double kStripWide = 14, kStripLong = 128; // the paper strip, paper units
constexpr double kTipLong = 34;                     // the part that gets wet
// Has to equal the factor in pHScale::pointerX, or the pointers drift away from the bands.
constexpr double kBand = 10.7;                      // one pH unit on the scale

QColor colorOf(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// A small triangle pointing at the scale from above (down = true) or from below.
std::shared_ptr<Clip> pointer(const char* name, double atY, bool down) {
    auto mark = std::make_shared<Clip>(name, 1);
    mark->touchEnabled = false;
    mark->y = atY;
    mark->alpha = 0;
    mark->setPainter(
        [down](QPainter& p, int) {
            p.setRenderHint(QPainter::Antialiasing);
            // y grows downwards, so a positive tip points down.
            const double tip = down ? 5 : -5;
            QPainterPath arrow;
            arrow.moveTo(0, tip);
            arrow.lineTo(-5, -tip);
            arrow.lineTo(5, -tip);
            arrow.closeSubpath();
            p.setPen(QPen(QColor(0x14, 0x1E, 0x28), 1.2));
            p.setBrush(QColor(0xEE, 0xF3, 0xF7));
            p.drawPath(arrow);
        },
        QRectF(-6, -6, 12, 12));
    return mark;
}

} // namespace

pHPaper::pHPaper() : Clip("ipH", kFrames) {
    touchEnabled = false;
    touchChildren = false;
    setLabel("error", kFrames);
    setScript(1, [this] { stop(); });
    setScript(kReady, [this] { stop(); });
    // Without this stop the clip would play on from the reading into the error frame.
    setScript(kReading, [this] { stop(); });
    setScript(kFrames, [this] { stop(); });
    // The bounds reach down to 176, enough for the strip's end at 128 plus the deepest dip of 36.
    setPainter([this](QPainter& p, int frame) { paintPaper(p, frame); },
               QRectF(-150, kCardY - 40, 180, kStripLong + 140));
    // Two layers: the outer one carries the fade, the inner one the tint. Neither follows the dip,
    // which fits because the dip is back at 0 on the reading frame.
    movColor = std::make_shared<DisplayObject>("movColor");
    movColor->alpha = 0;
    movColorInner = std::make_shared<Clip>("movColor", 1);
    static_cast<Clip&>(*movColorInner)
        .setPainter(
            [](QPainter& p, int) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawRoundedRect(QRectF(-kStripWide / 2 + 1, kStripLong - kTipLong, kStripWide - 2,
                                         kTipLong - 1),
                                  2, 2);
            },
            QRectF(-kStripWide / 2, kStripLong - kTipLong, kStripWide, kTipLong));
    movColor->addChild(movColorInner);
    addChild(movColor);
    movPointer = pointer("movPointer", kCardY - 13, true);
    movPointer2 = pointer("movPointer2", kCardY + 13, false);
    addChild(movPointer);
    addChild(movPointer2);
}

void pHPaper::setColor(std::uint32_t rgb) {
    const QColor c = colorOf(rgb);
    movColorInner->tint = {c.redF(), c.greenF(), c.blueF()};
}

// Frame 8 gives 0, frame 11 gives 18, frame 14 the full 36, frame 17 again 18 and frame 20 gives
// 0.
double pHPaper::dipAt(int frame) {
    constexpr double kDeep = 36;
    if (frame < kDipFrom || frame > kReading) return 0;
    const int down = 6; // frames going down, then as many coming up
    const int step = frame - kDipFrom;
    return kDeep * (step <= down ? step / double(down) : (2.0 * down - step) / down);
}

void pHPaper::paintPaper(QPainter& p, int frame) const {
    if (frame == 1) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Frame 2 is drawn at 1/6 opacity, frame 6 at 5/6, and frame 7 onwards in full.
    const double appear = frame < kReady ? (frame - 1) / double(kReady - 1) : 1;
    p.setOpacity(appear);
    // The scale card: 13 bands from 1 to 14, numbered at both ends and at 7.
    const double left = pHScale::pointerX(pHScale::kLowest);
    // The bands start at pointerX(1) = -126.3, and 13 of them at 10.7 end at 12.8, which is
    // pointerX(14); the card adds 10 on either side.
    const QRectF card(left - 10, kCardY - 24, pHScale::kBands.size() * kBand + 20, 58);
    p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6, 160), 1.4));
    p.setBrush(QColor(0x14, 0x1E, 0x28, 225));
    p.drawRoundedRect(card, 9, 9);
    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < pHScale::kBands.size(); ++i) {
        p.setBrush(colorOf(pHScale::kBands[i]));
        // The extra 0.4 of width runs under the next band so that no seam shows between them.
        p.drawRect(QRectF(left + i * kBand, kCardY - 7, kBand + 0.4, 14));
    }
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x9F, 0xB3, 0xC4));
    for (int n : {1, 7, 14}) {
        const double at = pHScale::pointerX(n);
        p.drawText(QRectF(at - 10, kCardY + 19, 20, 12), Qt::AlignCenter, QString::number(n));
    }
    if (frame == totalFrames()) {
        // No water to wet the paper: said in place of the pointers.
        p.setPen(QColor(0xFF, 0x8A, 0x7A));
        p.drawText(QRectF(card.left(), kCardY - 23, card.width(), 14), Qt::AlignCenter,
                   QStringLiteral("No water"));
    }
    // The strip, lowered by the dip; its tip darkens while it is wet.
    const double dip = dipAt(frame);
    // Moves the strip alone, as the card is already drawn; restore takes the shift back.
    p.translate(0, dip);
    p.setPen(QPen(QColor(0xC9, 0xD6, 0xE1), 1));
    p.setBrush(QColor(0xF7, 0xFA, 0xFC));
    p.drawRoundedRect(QRectF(-kStripWide / 2, 0, kStripWide, kStripLong), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE9, 0xD8, 0x9A));
    p.drawRect(QRectF(-kStripWide / 2 + 1, kStripLong - kTipLong, kStripWide - 2, kTipLong - 1));
    p.restore();
}
