#pragma once

#include "platform/gui/DisplayObject.h"

#include <QString>

class LabelHost;

// One line of a container's label column: the name of the record at one stack index, in
// the colour of its state, and the quantity the panel chose.
class iLabelBg : public DisplayObject {
  public:
    static constexpr double kWidth = 118, kHeight = 20; // stage units

    iLabelBg(const LabelHost& container, size_t stackIndex);

    const LabelHost* iDv;
    size_t ids; // the stack index shown
    bool iLife = true;
    int sCol1, sCol2, sCol3, sCol4; // name colours of the four states

    QString nameText() const { return name_; }
    QString valueText() const { return value_; }
    QRgb nameColor() const { return nameColor_; }

    void iProg();
    // Draws the line at its place in the column's space; the column keeps the picture.
    void draw(QPainter& p) const;
    QRectF ownBounds() const override { return QRectF(0, 0, kWidth, kHeight); }

  private:
    QString name_, value_;
    QRgb nameColor_ = 0xFFFFFF;
};
