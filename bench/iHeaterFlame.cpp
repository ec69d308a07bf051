#include "bench/iHeaterFlame.h"

#include "bench/FlameArt.h"
#include "platform/gui/CachedDrawing.h"

#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kFrames = 48;
constexpr double kSpread = 64;       // half-width of a flame spread under a vessel, flame units
constexpr double kBelowCeiling = 20; // how far below its base the flame is drawn, flame units
const QRectF kFlameBox(-40, -82, 80, 107); // holds a free flame and its glow, flame units

const FlameLook kLampFlame{{0.45, 0.9, 0.6, 0.8, QColor(255, 190, 80, 90), QColor(255, 150, 40, 0)},
                           11,
                           {{0, QColor(90, 140, 255, 220)},
                            {0.18, QColor(255, 200, 90, 235)},
                            {0.7, QColor(255, 140, 40, 210)},
                            {1, QColor(255, 90, 20, 0)}},
                           5,
                           0.45,
                           0.4,
                           0,
                           {{0, QColor(255, 250, 215, 200)}}};

const FlameLook kBurnerFlame{
    {0.4, 0.8, 0.45, 0.7, QColor(120, 170, 255, 70), QColor(90, 140, 255, 0)},
    9,
    {{0, QColor(70, 110, 255, 230)},
     {0.6, QColor(120, 150, 255, 150)},
     {1, QColor(190, 150, 255, 0)}},
    5,
    0.42,
    0.4,
    0.45,
    {{0, QColor(160, 235, 255, 250)}, {1, QColor(110, 200, 255, 160)}}};

} // namespace

iHeaterFlame::iHeaterFlame(int heaterType) : Clip("iFire", kFrames), heaterType_(heaterType) {
    touchEnabled = false;
    setPainter([this](QPainter& p, int frame) { paintFlame(p, frame); },
               QRectF(-kSpread, -80, 2 * kSpread, 80 + kBelowCeiling));
    play();
}

void iHeaterFlame::paintFlame(QPainter& p, int frame) const {
    // Two slow waves and a quick one make a flicker that never quite repeats within a second.
    const double t = frame * 2 * M_PI / kFrames;
    const double flicker =
        0.08 * std::sin(3 * t) + 0.05 * std::sin(7 * t + 1) + 0.03 * std::sin(17 * t);
    const double lean = 3 * std::sin(2 * t) + 1.5 * std::sin(11 * t);
    p.save();
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::Antialiasing);
    if (ceiling) {
        // Nothing of the flame rises past the underside of the vessel; all below it shows.
        p.setClipRect(
            QRectF(-kSpread, *ceiling, 2 * kSpread, std::max(0.0, kBelowCeiling - *ceiling)));
        spreadUnder(p, *ceiling, flicker);
    }
    // Every lamp and burner flickers through the same frames: each is drawn once.
    const QString key = QStringLiteral("heater flame %1 %2").arg(heaterType_).arg(frame);
    CachedDrawing::draw(p, key, kFlameBox, [&](QPainter& lp) {
        if (heaterType_ == 1) FlameArt::draw(lp, kLampFlame, 44 * (1 + flicker), lean);
        else
            FlameArt::draw(lp, kBurnerFlame, 62 * (1 + flicker * 0.6), lean * 0.5);
    });
    p.restore();
}

void iHeaterFlame::spreadUnder(QPainter& p, double underside, double flicker) const {
    const bool lamp = heaterType_ == 1;
    const double tall = lamp ? 44 : 62; // the free flame's height
    if (-underside >= tall) return;
    // The part of the flame that would rise above the underside fans out along it.
    const double pressed = std::min(1.0, (tall + underside) / tall * 2);
    const double w = kSpread * (0.6 + 0.4 * pressed) * (1 + flicker);
    QRadialGradient sheet(0, underside, w);
    sheet.setColorAt(0, lamp ? QColor(255, 235, 160, 255) : QColor(190, 235, 255, 255));
    sheet.setColorAt(0.35, lamp ? QColor(255, 170, 60, 230) : QColor(110, 160, 255, 235));
    sheet.setColorAt(1, lamp ? QColor(255, 120, 40, 0) : QColor(80, 110, 255, 0));
    p.setBrush(sheet);
    p.drawEllipse(QPointF(0, underside + 2), w, 6 + 5 * pressed);
}
