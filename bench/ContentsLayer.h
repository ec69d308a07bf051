#pragma once

#include "platform/gui/DisplayObject.h"

#include <QPainterPath>

// The layer that holds a container's substance bands, cut to the inside of the vessel as
// the vessel stands or tips, so that the bands stay level like a liquid.
class ContentsLayer : public DisplayObject {
  public:
    explicit ContentsLayer(const QPainterPath& inside);

    // Follows the vessel's tilt about its pivot (drawing space): the bands rest on the
    // lowest point of the tipped inside and centre on it.
    void tip(double degrees, QPointF pivot);
    const QPainterPath& clipPath() const { return clip_; }
    const QPainterPath& inside() const { return *inside_; }
    bool isTipped() const { return tipped_; }

    // The layer that holds a part, and the part's height over the bottom of the inside
    // (negative upward, stage units); none when the part is in no contents layer.
    static const ContentsLayer* holding(const DisplayObject& part, double& offsetY);
    // Cuts what a part draws to the inside of an upright vessel (a tipped one cuts all).
    static void cutToInside(QPainter& p, const DisplayObject& part);
    // Where the inside of the vessel, turned as it is tipped, spans at a height, in x.
    std::pair<double, double> spanAt(double y) const;

    // A tipped vessel cuts what the children draw to its inside (the renderer draws them
    // under this clip); upright, the bands come cut already.
    void paint(QPainter& p) const override;

  private:
    const QPainterPath* inside_; // the vessel's, which outlives every layer
    bool tipped_ = false;
    QPainterPath clip_; // the inside in this layer's own space
};
