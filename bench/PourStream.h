#pragma once

#include "platform/gui/Clip.h"

#include <QColor>
#include <QImage>

// The stream of a pour, falling from the lip of the tipped vessel into its target; it
// moves while something flows.
class PourStream : public DisplayObject {
  public:
    PourStream();

    QPointF from, to; // in the pouring view's space, stage units
    QColor color = QColor(170, 215, 255);
    double strength = 0; // 0 to 1, how much flows
    bool solid = false;  // grains rather than a liquid

    void advance() override { ++tick_; }
    void paint(QPainter& p) const override;
    QRectF ownBounds() const override;

  private:
    void drawArc(QPainter& p, double width, const QColor& c) const;

    long tick_ = 0;
    // The falling arc drawn once for its ends, width (stage units), colour and scale.
    struct Look {
        QPointF from, to;
        double width;
        QRgb rgba;
        double scale; // pixels a stage unit
        bool operator==(const Look&) const = default;
    };
    mutable QImage picture_;
    mutable Look pictureLook_{};
};

// The thin stream under a filtering funnel: frame 1 none, then the frame of the passing
// state + 1 (3 a liquid, 5 a solution).
class FunnelStream : public Clip {
  public:
    FunnelStream();
    QColor color = QColor(170, 215, 255);

  private:
    void draw(QPainter& p, int frame) const;
};
