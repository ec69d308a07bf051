#pragma once

#include "platform/gui/TextField.h"

// A line told at the top of the screen for a few seconds, on a dark backing of its own so that
// it reads over whatever lies under it, the formula board's equations among them.
class NoticeText : public TextField {
  public:
    NoticeText(std::string name, double width, double height);

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override;

  private:
    // The backing round the centred text, in own space.
    QRectF backing() const;
};
