/*
 * Builds the glass rod's picture from three painted parts: a blurred shadow, a circling arrow and
 * the rod itself. Rod and shadow share one shape and are drawn upward from their own origin, which
 * sits at the foot, so setting their rotation swings them about that point.
 */
#include "panel/GlassRod.h"

#include <QPainterPath>

namespace {

constexpr double kLong = 185; // the rod's length up from its foot, units

std::shared_ptr<Clip> drawn(const char* name, QRectF bounds, Clip::Painter painter) {
    auto part = std::make_shared<Clip>(name, 1);
    part->touchEnabled = false;
    part->setPainter(std::move(painter), bounds);
    return part;
}

// Paints rod and shadow alike, 8 units wide and reaching 4 below the foot. The shadow passes a
// transparent edge and no sheen, which leaves a plain dark shape.
void paintRod(QPainter& p, const QColor& body, const QColor& edge, bool sheen) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(edge, 1.4));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(-4, -kLong, 8, kLong + 4), 4, 4);
    if (!sheen) return;
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-1.6, -kLong + 6), QPointF(-1.6, -4));
}

} // namespace

GlassRod::GlassRod() : Clip("iGr", 1) {
    touchEnabled = false;
    touchChildren = false;
    // Larger than the painted shape by 2 units on each side, which leaves room for the 1.4 wide
    // outline.
    const QRectF rodBox(-6, -kLong - 2, 12, kLong + 8);
    GrShadow = drawn("GrShadow", rodBox, [](QPainter& p, int) {
        paintRod(p, QColor(0, 0, 0, 50), QColor(0, 0, 0, 0), false);
    });
    GrShadow->y = kFootY;
    GrShadow->blur = 2;
    Rod = drawn("Rod", rodBox, [](QPainter& p, int) {
        paintRod(p, QColor(0xB9, 0xDB, 0xE6, 150), QColor(0xEE, 0xF3, 0xF7, 230), true);
    });
    Rod->y = kFootY;
    Rotation = drawn("Rotation", QRectF(-48, -16, 96, 32), [](QPainter& p, int) {
        // A circling arrow: the back half faint, the front half with its head.
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ring(-42, -11, 84, 22);
        p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6, 110), 2.4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from the right. This
        // one spans 20 to 160 degrees, the upper and so farther half; the next spans 200 to 330,
        // the nearer half.
        p.drawArc(ring, 20 * 16, 140 * 16);
        p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, 200 * 16, 130 * 16);
        QPainterPath head;
        head.moveTo(34, 9);
        head.lineTo(25, 13);
        head.lineTo(31, 3);
        p.drawPath(head);
    });
    // Lies 100 units above the foot and starts hidden; the code that holds the rod decides when to
    // show it.
    Rotation->y = 30;
    Rotation->visible = false;
    addChild(GrShadow);
    addChild(Rotation);
    addChild(Rod);
}

void GlassRod::turn(double degrees) {
    Rod->rotation = degrees;
    GrShadow->rotation = -degrees;
}
