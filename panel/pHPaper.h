#pragma once

#include "platform/gui/Clip.h"

#include <cstdint>

// The pH paper: frame 1 hidden; 2 to 7 it comes into the hand and rests on 7; 8 to 20 it
// dips into the liquid and comes up again; 20 shows the reading; "error" shows that there is
// no water to wet it. Above the strip a card prints the colour scale of 1 to 14.
class pHPaper : public Clip {
  public:
    static constexpr int kReady = 7, kDipFrom = 8, kReading = 20;
    static constexpr double kCardY = -52; // the scale's middle line, paper units

    pHPaper();

    // The wetted tip (its inner part takes the colour) and the pointers above and below the
    // scale.
    std::shared_ptr<DisplayObject> movColor, movColorInner, movPointer, movPointer2;

    // Tints the tip with a colour (0xRRGGBB).
    void setColor(std::uint32_t rgb);
    // How far the paper is lowered at a frame, paper units.
    static double dipAt(int frame);

  private:
    void paintPaper(QPainter& p, int frame) const;
};
