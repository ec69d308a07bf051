/*
 * Keeps one table of container shapes, built in code on first use, and looks a shape up by its
 * type. Each entry goes through make, which stores the given boxes and derives the remaining
 * fields from the type and the glass. The insides are outlines or simple paths joined and cut to
 * size; the bottom lies at y 0, so heights above it are negative.
 */
#include "bench/VesselShape.h"

#include <map>

namespace {

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// The bottom lies at 0, so top must be negative: -106 gives a box 106 high.
QPainterPath roundedBox(double halfWidth, double top, double corner) {
    QPainterPath path;
    path.addRoundedRect(QRectF(-halfWidth, top, 2 * halfWidth, -top), corner, corner);
    return path;
}

// What lies above the bottom of the inside and below the rim.
QPainterPath between(const QPainterPath& shape, double rim) {
    QPainterPath box;
    box.addRect(QRectF(-200, rim, 400, -rim));
    return shape.intersected(box);
}

QPainterPath ellipse(QPointF centre, double rx, double ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// A round body on a flat base with a straight neck.
QPainterPath flask(double centreY, double radius, double neckHalf, double neckTop) {
    QPainterPath neck;
    // The neck runs down to the body's centre so that the two overlap and join into one path.
    neck.addRect(QRectF(-neckHalf, neckTop, 2 * neckHalf, centreY - neckTop));
    // For the larger flask the circle reaches -44 + 48.5 = 4.5, below the bottom; the cut at 0
    // leaves a flat base about 41 units wide.
    return between(ellipse({0, centreY}, radius, radius).united(neck), neckTop);
}

VesselShape make(std::string type, std::string name, bool small, int bodyFrame, QRectF glass,
                 QRectF lid, QRectF cap, QPainterPath inside, QPointF lip) {
    VesselShape s;
    s.type = std::move(type);
    s.displayName = std::move(name);
    s.isSmall = small;
    s.bodyFrame = bodyFrame;
    // The argument has been moved into s by now, so the tests read s.type.
    s.raises = s.type != "Funnel" && s.type != "TT";
    s.bandWidth = s.type == "TT" ? 40 : 94.55;
    s.glass = glass;
    s.lid = lid;
    s.cap = cap;
    s.inside = std::move(inside);
    s.lip = lip;
    s.shadowWidth = glass.width() * 1.05;
    return s;
}

QRectF box(double x0, double y0, double x1, double y1) {
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

const std::map<std::string, VesselShape>& shapes() {
    // Filled once and never changed afterwards, so the references that of() hands out stay valid
    // until the program ends.
    static const std::map<std::string, VesselShape> all = [] {
        std::map<std::string, VesselShape> m;
        // The key is copied from s.type before the assignment moves the shape into the map.
        auto add = [&m](VesselShape s) { m[s.type] = std::move(s); };
        add(make("Beaker1", "Beaker(250mL)", false, 1, box(-58, -114, 58, 8),
                 box(-60, -122, 60, -106), box(-22, -128, 22, -100), roundedBox(48.5, -106, 6),
                 {-55, -110}));
        add(make("Beaker2", "Beaker(100mL)", true, 2, box(-46, -106, 46, 7),
                 box(-48, -114, 48, -98), box(-20, -120, 20, -92), roundedBox(37, -98, 5),
                 {-43, -102}));
        add(make("Awl", "Erlenmeyer flask(250mL)", false, 1, box(-57, -128, 57, 7),
                 box(-17, -136, 17, -108), box(-17, -140, 17, -108),
                 polygon({{-15, -122},
                          {-15, -80},
                          {-49, -8},
                          {-42, 0},
                          {42, 0},
                          {49, -8},
                          {15, -80},
                          {15, -122}}),
                 {-19, -124}));
        add(make("Awl2", "Erlenmeyer flask(100mL)", true, 2, box(-46, -112, 46, 7),
                 box(-14, -119, 14, -94), box(-14, -122, 14, -94),
                 polygon({{-11.5, -106},
                          {-11.5, -70},
                          {-38, -7},
                          {-33, 0},
                          {33, 0},
                          {38, -7},
                          {11.5, -70},
                          {11.5, -106}}),
                 {-15, -108}));
        add(make("Boiler", "Flask(250mL)", false, 1, box(-54, -150, 54, 9),
                 box(-15, -156, 15, -130), box(-15, -160, 15, -130), flask(-44, 48.5, 12.5, -144),
                 {-17, -146}));
        add(make("Boiler2", "Flask(100mL)", true, 2, box(-42, -119, 42, 8),
                 box(-12, -124, 12, -102), box(-12, -128, 12, -102), flask(-33, 37, 9.5, -114),
                 {-13.5, -116}));
        add(make("GasBottle", "Gas bottle", false, 1, box(-53, -131, 53, 8),
                 box(-58, -138, 58, -124), box(-24, -142, 24, -118), roundedBox(45, -122, 8),
                 {-50, -128}));
        QPainterPath tube;
        // The straight part ends at -124 + 106 = -18, the centre of the round end, whose lowest
        // point of 1 is cut to 0.
        tube.addRect(QRectF(-19, -124, 38, 106));
        add(make("TT", "Test tube", true, 2, box(-26, -130, 26, 6), box(-20, -138, 20, -110),
                 box(-20, -142, 20, -110), between(tube.united(ellipse({0, -18}, 19, 19)), -124),
                 {-23, -126}));
        // The ellipse touches 0 but is cut at -18, so only its shallow lowest part is left, about
        // 51 units to each side at the rim.
        add(make("Watch", "Watch glass", true, 3, box(-70, -24, 70, 6), box(-72, -32, 72, -18),
                 box(-22, -36, 22, -12), between(ellipse({0, -60}, 72, 60), -18), {-68, -19}));
        // Cut at the ellipse's centre height, -44, so the inside is its lower half and widest at
        // the rim.
        add(make("Bowl", "Evaporating dish", true, 3, box(-74, -50, 70, 8), box(-76, -56, 72, -42),
                 box(-22, -60, 22, -36), between(ellipse({0, -44}, 62, 44), -44), {-72, -46}));
        QPainterPath stem;
        // The stem starts at -49, one unit above the end of the cone at -48, so the union leaves
        // no gap.
        stem.addRect(QRectF(-4, -49, 8, 49));
        add(make("Funnel", "Funnel", false, 1, box(-57, -120, 57, 6), box(-60, -124, 60, -110),
                 box(-22, -128, 22, -104),
                 stem.united(polygon({{-4, -48}, {-48, -113}, {48, -113}, {4, -48}})),
                 {-54, -116}));
        return m;
    }();
    return all;
}

} // namespace

const VesselShape& VesselShape::of(const std::string& type) {
    const auto& all = shapes();
    auto it = all.find(type);
    // Beaker1 must stay in the table: at() throws without it.
    return it == all.end() ? all.at("Beaker1") : it->second;
}

std::string VesselShape::art(const char* part) const {
    return type + part;
}
