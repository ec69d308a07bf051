#pragma once

#include "bench/DevicePicture.h"
#include "platform/gui/DisplayObject.h"

#include <QImage>
#include <QPainterPath>

// The room reflected in the glass: soft bands of light seen through the vessel's outline.
// The part is moved against the vessel's own motion, so the bands slide across the glass
// as the vessel moves over the bench.
class GlassReflection : public DisplayObject {
  public:
    // `origin`: where the part's parent stands in the vessel's space.
    GlassReflection(const QPainterPath& outline, QRectF glass, QPointF origin);

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override { return glass_.translated(-origin_ - QPointF(x, y)); }

  private:
    // The bands of light across the glass, `shift` stage units along.
    void drawBands(QPainter& p, double shift) const;

    QPainterPath outline_;
    QRectF glass_;
    QPointF origin_;
    // The bands drawn once for a shift and a scale.
    mutable QImage picture_;
    mutable double pictureShift_ = 0, pictureScale_ = 0;
    // The bands for a turned painter, and the shift they were drawn at.
    mutable DevicePicture turned_;
    mutable double turnedShift_ = 0;
};
