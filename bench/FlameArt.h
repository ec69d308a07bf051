#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPainter>
#include <QPainterPath>

// How a flame tongue looks: a soft glow behind it, a body shaded from its base up to its tip
// and, low in the body, a bright core. Positions and sizes are fractions of the flame's height
// unless told otherwise.
struct FlameLook {
    struct Glow {
        double centre; // height of the glow's middle above the base
        double reach;  // radius of its gradient
        double rx, ry; // half-width and half-height of the glowing ellipse
        QColor inner, outer;
    };
    Glow glow;
    double bodyWidth;           // stage units
    QGradientStops body;        // from the base (0) to the tip (1)
    double coreWidth = 0;       // stage units; none when 0
    double coreHeight = 0;      // of the core's tip
    double coreLean = 0;        // share of the flame's lean the core follows
    double coreShadeHeight = 0; // height over which the core's stops run
    QGradientStops core{};      // from the base (0) up; one stop for a flat colour
};

// Flames drawn in code around their base (0, 0), shared by the heaters and the flame tool.
namespace FlameArt {

// A teardrop from the base up to its tip, leaning by `lean` stage units at the top.
QPainterPath tongue(double width, double height, double lean);

// A whole flame of a look, `height` and `lean` in stage units, with the pen off.
void draw(QPainter& p, const FlameLook& look, double height, double lean);

} // namespace FlameArt
