#include "bench/FormulaFrame.h"

#include "bench/FormulaLines.h"

#include <QPainterPath>
#include <algorithm>

namespace {

constexpr double kHalfWidth = 270, kRadius = 18, kAboveTop = 30;

} // namespace

FormulaFrame::FormulaFrame(const FormulaLines& text) : DisplayObject("board"), text_(text) {
    touchChildren = false;
}

QRectF FormulaFrame::ownBounds() const {
    const double stageTop = stageToLocal(QPointF(0, 0)).y();
    const double top = std::min(text_.y - kBottomPad, stageTop - kAboveTop);
    const double bottom = text_.y + text_.height() + (arrowBar ? kArrowBarPad : kBottomPad);
    return QRectF(-kHalfWidth, top, 2 * kHalfWidth, bottom - top);
}

void FormulaFrame::paint(QPainter& p) const {
    const QRectF box = ownBounds();
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    QLinearGradient fill(0, box.bottom() - 160, 0, box.bottom());
    fill.setColorAt(0, QColor(0x2B, 0x3B, 0x4D, 235));
    fill.setColorAt(1, QColor(0x1C, 0x27, 0x33, 240));
    p.save();
    p.setPen(Qt::NoPen);
    for (int layer = 1; layer <= 4; ++layer) { // a soft shadow on the wall below
        p.setBrush(QColor(0, 0, 0, 16));
        p.drawRoundedRect(box.adjusted(-layer, 0, layer, layer * 2.5), kRadius + layer,
                          kRadius + layer);
    }
    p.setPen(QPen(QColor(255, 255, 255, 34), 1.5));
    p.setBrush(fill);
    p.drawPath(shape);
    // The teal edge along the bottom that stays in sight when the board is up.
    p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6, 200), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-kHalfWidth + kRadius, box.bottom() - 1.5),
               QPointF(kHalfWidth - kRadius, box.bottom() - 1.5));
    p.restore();
}
