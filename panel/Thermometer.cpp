#include "panel/Thermometer.h"

#include "panel/TextStyle.h"
#include "platform/gui/Clip.h"

namespace {

void paintTube(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xEE, 0xF3, 0xF7, 230), 1.6));
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawRoundedRect(QRectF(-5, 0, 10, Thermometer::kBulbY - 4), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x48, 0x4D));
    p.drawRect(QRectF(-1.6, 60, 3.2, Thermometer::kBulbY - 62));
    p.setPen(QPen(QColor(0xEE, 0xF3, 0xF7, 230), 1.6));
    p.drawEllipse(QPointF(0, Thermometer::kBulbY), 7.5, 7.5);
    p.setPen(QPen(QColor(0xEE, 0xF3, 0xF7, 150), 1));
    for (int i = 0; i < 9; ++i) {
        const double y = 14 + i * 12;
        p.drawLine(QPointF(5, y), QPointF(i % 2 ? 8 : 10, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(-2.5, Thermometer::kBulbY - 2.5), 2, 2);
}

} // namespace

Thermometer::Thermometer() : DisplayObject("iDt") {
    touchEnabled = false;
    touchChildren = false;
    auto tube = std::make_shared<Clip>("Tube", 1);
    tube->touchEnabled = false;
    tube->setPainter([](QPainter& p, int) { paintTube(p); }, QRectF(-9, -2, 20, kBulbY + 12));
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
    txtVal = text.get();
    value->addChild(text);
    value->visible = false;
    Value = value;
    addChild(value);
}
