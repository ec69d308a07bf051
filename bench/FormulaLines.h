#pragma once

#include "platform/gui/DisplayObject.h"

#include <QString>
#include <vector>

// The equations of the formula board, one a line from the top, centred, the newest
// highlighted; a line too long for the board is set smaller to fit.
class FormulaLines : public DisplayObject {
  public:
    static constexpr double kWidth = 500, kLineHeight = 30, kFontSize = 19;

    FormulaLines();

    // Sets the lines, and the font size of each, once: they change far less often than
    // they are drawn.
    void setLines(std::vector<QString> lines);
    double height() const { return static_cast<double>(lines_.size()) * kLineHeight; }

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override { return QRectF(-kWidth / 2, 0, kWidth, height()); }

  private:
    std::vector<QString> lines_;
    std::vector<int> fontSizes_;
};
