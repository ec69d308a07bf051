/*
 * Draws a text line, centred in its field, over a dark rounded backing measured from that text.
 * Painting and bounds share one rectangle, so they agree on what the line covers.
 */
#include "app/NoticeText.h"

#include <QPainter>

namespace {

constexpr double kPadX = 14, kPadY = 6; // the backing's room round the text

} // namespace

NoticeText::NoticeText(std::string name, double width, double height)
    : TextField(std::move(name), width, height) {
    align = Align::Center;
}

QRectF NoticeText::backing() const {
    // Text wider than the field counts as the field's width. In a field 400 wide, text 100 wide
    // gives a backing from 150 - 14 = 136, 128 wide.
    const double textWidth = std::min(width, contentWidth());
    return QRectF((width - textWidth) / 2 - kPadX, -kPadY, textWidth + 2 * kPadX,
                  contentHeight() + 2 * kPadY);
}

QRectF NoticeText::ownBounds() const {
    // The backing starts kPadY above the field, so the field's bounds alone may not cover it.
    return TextField::ownBounds().united(backing());
}

void NoticeText::paint(QPainter& p) const {
    if (!text_.isEmpty()) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x18, 0x20, 215));
        const QRectF box = backing();
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.restore();
    }
    TextField::paint(p);
}
