#pragma once

#include "platform/gui/DisplayObject.h"

#include <memory>

// An undrawn rectangle that a view uses as a hit or press area.
class HitArea : public DisplayObject {
  public:
    HitArea(std::string name, QRectF box, bool touches)
        : DisplayObject(std::move(name)), box_(box) {
        touchEnabled = touches;
    }
    QRectF ownBounds() const override { return box_; }
    void setBox(QRectF box) { box_ = box; }

  private:
    QRectF box_;
};

inline std::shared_ptr<HitArea> makeHitArea(std::string name, QRectF box, bool touches) {
    return std::make_shared<HitArea>(std::move(name), box, touches);
}
