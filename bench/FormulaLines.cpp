/*
 * Sets equations in rows of equal height, shrinking the type of long ones. setLines() measures and
 * stores a size for each line, and paint() reads the two lists by the same index, so they must be
 * filled together.
 */
#include "bench/FormulaLines.h"

#include "bench/Palette.h"

#include <QFontMetricsF>
#include <algorithm>

FormulaLines::FormulaLines() : DisplayObject("txt") {
    touchEnabled = false;
}

void FormulaLines::setLines(std::vector<QString> lines) {
    lines_ = std::move(lines);
    fontSizes_.clear();
    QFont font("DejaVu Sans");
    font.setPixelSize(static_cast<int>(kFontSize));
    const QFontMetricsF metrics(font);
    for (const QString& line : lines_) {
        const double wide = metrics.horizontalAdvance(line);
        fontSizes_.push_back(wide > kWidth
                                 ? std::max(11, static_cast<int>(kFontSize * kWidth / wide))
                                 : static_cast<int>(kFontSize));
    }
}

void FormulaLines::paint(QPainter& p) const {
    QFont font("DejaVu Sans");
    p.save();
    for (size_t i = 0; i < lines_.size(); ++i) {
        font.setPixelSize(fontSizes_[i]);
        p.setFont(font);
        p.setPen(i + 1 == lines_.size() ? Palette::kAmber : Palette::kText);
        const QRectF row(-kWidth / 2, static_cast<double>(i) * kLineHeight, kWidth, kLineHeight);
        p.drawText(row, Qt::AlignCenter, lines_[i]);
    }
    p.restore();
}
