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

    // Cuts what the children draw to the inside; the renderer draws them under this clip.
    void paint(QPainter& p) const override;

  private:
    QPainterPath inside_;
    QPainterPath clip_; // the inside in this layer's own space
};
