#pragma once

#include "bench/DevicePicture.h"
#include "platform/gui/DisplayObject.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <string>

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

    // Reads the line's record; true when what the line shows changed.
    bool iProg();
    // Draws the line at its place in the column's space from its own picture, made again
    // only when its text, colour, scale or place within a pixel changes.
    void draw(QPainter& p) const;
    QRectF ownBounds() const override { return QRectF(0, 0, kWidth, kHeight); }

  private:
    // The text of a shown quantity, formatted again only when its number changed.
    QString formatted(const nlohmann::json& shown);
    void drawLine(QPainter& p) const;

    QString name_, value_;
    QRgb nameColor_ = 0xFFFFFF;
    std::string shownName_;  // the record's name the name text was made from
    double shownNumber_ = 0; // the number the value text was made from
    bool valueIsNumber_ = false;

    mutable DevicePicture picture_;
    mutable bool pictureStale_ = true; // what the line shows changed since it was drawn
};
