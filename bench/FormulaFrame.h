#pragma once

#include "platform/gui/DisplayObject.h"

#include <QImage>

class FormulaLines;

// The formula board's frame: it hangs from above the top of the stage down to just below
// its equations, wherever they have been pulled to, with room for the arrow bar when that
// shows. Pressing it is pressing the board.
class FormulaFrame : public DisplayObject {
  public:
    static constexpr double kBottomPad = 12, kArrowBarPad = 30;

    explicit FormulaFrame(const FormulaLines& text);

    bool arrowBar = false;

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override;

  private:
    static void drawFrame(QPainter& p, const QRectF& box);

    const FormulaLines& text_;
    // The frame drawn once for a box and a scale (pixels a stage unit).
    mutable QImage picture_;
    mutable QRectF pictureBox_;
    mutable double pictureScale_ = 0;
};
