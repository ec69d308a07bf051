/*
 * Darkens the stage with a black gradient whose strength depends on the clip's current frame.
 * Three runs of kSteps frames follow the empty frame 1, and the painter asks darkness() for the
 * level of the frame it draws.
 */
#include "panel/DarkOverlay.h"

namespace {

// With 7 steps, "Equip" covers frames 2 to 8, "EquipClose" 9 to 15 and "Sub" 16 to 22.
constexpr int kEquip = 2, kEquipClose = kEquip + DarkOverlay::kSteps,
              kSub = kEquipClose + DarkOverlay::kSteps;
constexpr double kMaxDark = 0.45;

} // namespace

DarkOverlay::DarkOverlay() : Clip("iBlack", kSub + kSteps - 1) {
    touchEnabled = false;
    setLabel("Equip", kEquip);
    setLabel("EquipClose", kEquipClose);
    setLabel("Sub", kSub);
    for (int end : {kEquipClose - 1, kSub - 1, totalFrames()}) setScript(end, [this] { stop(); });
    setScript(kEquipClose + kSteps - 1, [this] { gotoAndStop(1); });
    setPainter(
        [this](QPainter& p, int) {
            const double d = darkness();
            if (d <= 0) return;
            QLinearGradient g(0, 0, 0, 768);
            g.setColorAt(0, QColor(0, 0, 0, static_cast<int>(255 * d)));
            g.setColorAt(1, QColor(0, 0, 0, static_cast<int>(255 * d * 0.6)));
            p.fillRect(QRectF(0, 0, 1024, 768), g);
        },
        QRectF(0, 0, 1024, 768));
    gotoAndStop(1);
}

double DarkOverlay::darkness() const {
    const int f = currentFrame();
    // The first frame of a run already counts as one step: frame 2 gives 1/7 of 0.45, about 0.064,
    // and frame 8 the full 0.45. Closing subtracts the same ramp, so frame 15 reaches 0.
    const auto ramp = [](int from, int at) { return (at - from + 1.0) / kSteps * kMaxDark; };
    if (f >= kSub) return ramp(kSub, f);
    if (f >= kEquipClose) return kMaxDark - ramp(kEquipClose, f);
    if (f >= kEquip) return ramp(kEquip, f);
    return 0;
}
