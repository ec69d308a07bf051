#pragma once

#include "bench/DevicePicture.h"
#include "platform/gui/DisplayObject.h"

#include <QColor>
#include <utility>

// How a substance band looks: its state's look in the substance's colour and texture.
struct BandLook {
    int state = 2; // 1 solid, 2 liquid, 3 gas, 4 dissolved
    QRgb color = 0xFFFFFF;
    double colorAlpha = 1; // 0 to 1
    int pattern = 1;       // texture frame, from the substance's table row
    bool operator==(const BandLook&) const = default;
};

// One band of a substance layer, standing on its origin and rising `height` stage units:
// the body band carries the volume, the lower and upper bands are its edges.
class SubBand : public DisplayObject {
  public:
    enum class Part { Lower, Body, Upper };

    SubBand(std::string name, Part part);

    Part part;
    double width = 94.55; // stage units, centred on the origin
    double height = 0;    // stage units
    BandLook look;

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override;

  private:
    // Stage units: upright, the band reaches every wall of a vessel wider than it (a dish),
    // cut to the inside; tipped, it is `width` wide.
    double drawnWidth() const;
};

// The surface line of a layer: a meniscus highlight across the band.
class SubSurfaceLine : public DisplayObject {
  public:
    SubSurfaceLine() : DisplayObject("SubSurface") { touchEnabled = false; }

    double width = 94.55; // stage units
    QRgb color = 0xFFFFFF;

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override;

  private:
    // Stage units the line is drawn below its place to sit at the brim of an upright vessel
    // filled above it (a shallow dish); 0 otherwise.
    double brimDrop() const;
    // The line `w` stage units wide, centred on the painter's origin.
    void drawLine(QPainter& p, double w) const;

    mutable double spanY_ = 1; // the height the span was found for; NaN in a tipped vessel
    mutable std::pair<double, double> span_{}; // the inside's walls there, stage units
    mutable DevicePicture picture_;
    mutable double pictureWidth_ = 0; // stage units
    mutable QRgb pictureColor_ = 0;
};
