#pragma once

#include "platform/gui/DisplayObject.h"

#include <QColor>
#include <QImage>
#include <vector>

// A flame: up to 30 flickering tongues, one more with each call of iProg.
class iFire : public DisplayObject {
  public:
    static constexpr int kMaxTongues = 30;

    struct Tongue {
        double x = 0;      // stage units, -4 to 4
        double scaleY = 1; // 0.9 to 1.9
        double alpha = 1;  // 0.2 to 1
        double phase = 0;  // of the flicker, radians
    };

    iFire();

    QColor color = QColor(255, 150, 40); // the burning colour

    void iProg();
    const std::vector<Tongue>& tongues() const { return tongues_; }

    void advance() override { ++tick_; }
    void paint(QPainter& p) const override;
    QRectF ownBounds() const override { return QRectF(-20, -60, 40, 62); }

  private:
    std::vector<Tongue> tongues_;
    long tick_ = 0;
    mutable QImage tongue_; // one tongue at full strength
    mutable QRgb tongueColor_ = 0;
};
