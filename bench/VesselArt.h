#pragma once

#include "bench/DevicePicture.h"
#include "platform/gui/DisplayObject.h"

#include <QImage>
#include <QString>

// One element of the vessel art, darkened and softened for its depth on the bench and kept
// as a picture at the scale it is shown, so that a still vessel costs one plain copy a
// frame.
class VesselArt : public DisplayObject {
  public:
    VesselArt(std::string name, QString element, QSizeF size);

    QString element;
    QSizeF size;         // stage units
    double shade = 1;    // factor on each colour channel, 0 to 1
    double softness = 0; // blur radius, stage units

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override;

  private:
    struct Look {
        QString element;
        double scale, shade, softness;
        bool operator==(const Look&) const = default;
    };
    mutable QImage picture_;
    mutable Look pictureLook_{};
    mutable DevicePicture turned_;
    mutable Look turnedLook_{};
};
