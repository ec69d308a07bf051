#pragma once

#include <QPainterPath>
#include <QRectF>
#include <string>

// The shape of one container type on the bench, in the drawing's space: the origin is the
// bottom of the inside, where the lowest band rests, and y grows downwards.
struct VesselShape {
    std::string type;
    std::string displayName; // the report's name, before the running number
    bool isSmall = false;
    int bodyFrame = 1;        // body area: 1 normal, 2 small vessels, 3 dishes
    bool raises = true;       // lifted off the desk while dragged (not funnels, test tubes)
    double bandWidth = 94.55; // stage units
    QRectF glass;             // the vessel's art
    QRectF lid;               // the lid's art
    QRectF cap;               // the tube stopper's art
    QPainterPath inside;      // what the contents may fill
    QPointF lip;              // where a pour leaves the vessel (upright)
    double shadowWidth = 110; // stage units

    // The shape of a type; a beaker's for a type it does not know.
    static const VesselShape& of(const std::string& type);
    // The art element of a part ("Back", "Front", "Lid") for this type.
    std::string art(const char* part) const;
};
