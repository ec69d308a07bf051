#pragma once

#include "platform/gui/DisplayObject.h"

#include <QPainterPath>

// The room reflected in the glass: soft bands of light seen through the vessel's outline.
// The part is moved against the vessel's own motion, so the bands slide across the glass
// as the vessel moves over the bench.
class GlassReflection : public DisplayObject {
  public:
    GlassReflection(const QPainterPath& outline, QRectF glass);

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override { return glass_.translated(-x, -y); }

  private:
    QPainterPath outline_;
    QRectF glass_;
};
