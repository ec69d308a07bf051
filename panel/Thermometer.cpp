/*
 * Draws a thermometer as two touchless parts: a tube with a red column, and a pill beside it that
 * holds the reading. The tube's painter reads the temperature field whenever it paints, while the
 * pill's text and visibility are set from outside, so a new reading has to be given to both. The
 * pill starts hidden.
 */
#include "panel/Thermometer.h"

#include "panel/TextStyle.h"
#include "platform/gui/Clip.h"

#include <algorithm>

namespace {

constexpr double kColdest = -20, kHottest = 120; // the column's range, °C

void paintTube(QPainter& p, double celsius) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xEE, 0xF3, 0xF7, 230), 1.6));
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawRoundedRect(QRectF(-5, 0, 10, Thermometer::kBulbY - 4), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x48, 0x4D));
    const double full = Thermometer::kBulbY - 14; // the column's longest, units
    // Readings beyond the range leave the column empty or full. At 25 °C the part is 45 / 140,
    // about 0.32, so the column is about 35 of its 110 units long.
    const double part = std::clamp((celsius - kColdest) / (kHottest - kColdest), 0.0, 1.0);
    // The foot stays at kBulbY - 2, inside the bulb, whatever the height, so column and bulb look
    // joined.
    p.drawRect(QRectF(-1.6, Thermometer::kBulbY - 2 - full * part, 3.2, full * part));
    p.setPen(QPen(QColor(0xEE, 0xF3, 0xF7, 230), 1.6));
    // The red brush set for the column is still active and fills the bulb.
    p.drawEllipse(QPointF(0, Thermometer::kBulbY), 7.5, 7.5);
    p.setPen(QPen(QColor(0xEE, 0xF3, 0xF7, 150), 1));
    for (int i = 0; i < 8; ++i) {
        const double y = 14 + i * 12;
        p.drawLine(QPointF(5, y), QPointF(i % 2 ? 8 : 10, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(-2.5, Thermometer::kBulbY - 2.5), 2, 2);
}

} // namespace

Thermometer::Thermometer() : Clip("iDt", 1) {
    touchEnabled = false;
    touchChildren = false;
    auto tube = std::make_shared<Clip>("Tube", 1);
    tube->touchEnabled = false;
    tube->setPainter([this](QPainter& p, int) { paintTube(p, celsius); },
                     QRectF(-9, -2, 20, kBulbY + 12));
    addChild(tube);
    auto value = std::make_shared<Clip>("Value", 1);
    value->touchEnabled = false;
    value->setPainter(
        [](QPainter& p, int) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6), 2));
            p.setBrush(QColor(0x14, 0x1E, 0x28, 230));
            p.drawRoundedRect(QRectF(0, -17, 96, 34), 17, 17);
        },
        QRectF(-1, -18, 98, 36));
    value->x = 16;
    value->y = 10;
    auto text = makeText("txtVal", "", QRectF(4, -13, 88, 26),
                         {18, Palette::kText, true, TextField::Align::Center});
    // A plain pointer is enough, since the pill keeps the field alive as its child.
    txtVal = text.get();
    value->addChild(text);
    value->visible = false;
    Value = value;
    addChild(value);
}
