/*
 * Draws the board behind the equations, sized afresh from where the text stands and how many lines
 * it has. ownBounds() works out the box, and paint() keeps a picture of the frame that it makes
 * again through drawFrame() when the box or the pixel scale changes.
 */
#include "bench/FormulaFrame.h"

#include "bench/CrispBlit.h"
#include "bench/FormulaLines.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kHalfWidth = 270, kRadius = 18, kAboveTop = 30;
// Must cover the widest shadow layer, which reaches 4 units out at the sides and 10 below the box,
// or the kept picture would cut it off.
constexpr double kMargin = 5;  // around the frame for its shadow and edge, stage units
constexpr double kShadow = 10; // how far the shadow falls below, stage units

} // namespace

// The text is held by reference and read on each call, so it must outlive the frame.
FormulaFrame::FormulaFrame(const FormulaLines& text) : DisplayObject("board"), text_(text) {
    touchChildren = false;
}

QRectF FormulaFrame::ownBounds() const {
    const double stageTop = stageToLocal(QPointF(0, 0)).y();
    // The higher of the two wins. Reaching 30 units above the stage keeps the rounded top corners,
    // radius 18, out of sight.
    const double top = std::min(text_.y - kBottomPad, stageTop - kAboveTop);
    // Two lines at y = 10 end at 70, so the box ends at 82, or at 100 with the arrow bar.
    const double bottom = text_.y + text_.height() + (arrowBar ? kArrowBarPad : kBottomPad);
    return QRectF(-kHalfWidth, top, 2 * kHalfWidth, bottom - top);
}

void FormulaFrame::paint(QPainter& p) const {
    const QRectF box = ownBounds();
    const QRectF area = box.adjusted(-kMargin, -kMargin, kMargin, kMargin + kShadow);
    const double scale = deviceScale(p);
    if (picture_.isNull() || box != pictureBox_ || std::abs(scale - pictureScale_) > 0.01) {
        pictureBox_ = box;
        pictureScale_ = scale;
        picture_ = paintedPicture(area, scale, [&](QPainter& lp) { drawFrame(lp, box); });
    }
    drawCrisp(p, area, picture_);
}

void FormulaFrame::drawFrame(QPainter& p, const QRectF& box) {
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    // Only the lowest 160 units are shaded; above them the first colour carries on.
    QLinearGradient fill(0, box.bottom() - 160, 0, box.bottom());
    fill.setColorAt(0, QColor(0x2B, 0x3B, 0x4D, 235));
    fill.setColorAt(1, QColor(0x1C, 0x27, 0x33, 240));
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
}
