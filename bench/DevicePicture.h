#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>

// A drawing kept as a picture in the painter's own pixels, turned and scaled as the painter is
// and placed within a pixel to a sixteenth, so that it costs one plain copy a frame (a vessel
// held tipped to pour, a thin line that must not move by half a pixel). It is made again when
// the painter turns or scales, moves within a pixel, or the drawing changes.
class DevicePicture {
  public:
    // Draws what `paint` draws in the painter's space within `box`; `changed` when the
    // drawing is no longer what the picture holds.
    template <class Paint> void draw(QPainter& p, const QRectF& box, bool changed, Paint&& paint) {
        const Placement at = placementOf(p.deviceTransform(), box);
        if (changed || picture_.isNull() || !sameView(at.view, view_)) {
            view_ = at.view;
            picture_ = QImage(at.pixels, QImage::Format_ARGB32_Premultiplied);
            picture_.fill(Qt::transparent);
            QPainter lp(&picture_);
            lp.setRenderHints(p.renderHints());
            lp.setTransform(at.view);
            paint(lp);
        }
        setDown(p, at.corner);
    }

  private:
    struct Placement {
        QTransform view; // the painter's space to the picture's pixels
        QSize pixels;    // of the picture
        QPoint corner;   // where the picture's corner goes, device pixels
    };
    static Placement placementOf(const QTransform& device, const QRectF& box);
    static bool sameView(const QTransform& a, const QTransform& b);
    void setDown(QPainter& p, QPoint corner) const;

    QImage picture_;
    QTransform view_;
};
