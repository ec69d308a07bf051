/*
 * Paints a column of centred text lines, each shrunk on its own to fit the width, with the last
 * one in amber.
 */
#include "panel/FormulaLines.h"

#include "panel/Palette.h"

#include <QFontMetricsF>
#include <algorithm>

FormulaLines::FormulaLines() : DisplayObject("txt") { touchEnabled = false; }

void FormulaLines::paint(QPainter& p) const {
    QFont font("DejaVu Sans");
    p.save();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Set afresh for each line, since the line before may have shrunk the font.
        font.setPixelSize(static_cast<int>(kFontSize));
        const double wide = QFontMetricsF(font).horizontalAdvance(lines[i]);
        // A line measuring twice kWidth gets half the font size, but none goes below 11 pixels, so
        // a very long line can still be wider than its row.
        if (wide > kWidth) font.setPixelSize(std::max(11, static_cast<int>(kFontSize * kWidth / wide)));
        p.setFont(font);
        p.setPen(i + 1 == lines.size() ? Palette::kAmber : Palette::kText);
        const QRectF row(-kWidth / 2, static_cast<double>(i) * kLineHeight, kWidth, kLineHeight);
        p.drawText(row, Qt::AlignCenter, lines[i]);
    }
    p.restore();
}
