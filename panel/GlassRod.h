#pragma once

#include "platform/gui/Clip.h"

#include <memory>

// The glass rod: the rod turns about its foot, its shadow the other way, and a turning hint
// circles the container's mouth while it stirs. The picture's origin is where the finger
// holds it.
class GlassRod : public Clip {
  public:
    static constexpr double kFootY = 130; // the turning point below the origin, units

    GlassRod();

    std::shared_ptr<DisplayObject> Rod, GrShadow, Rotation;

    // Turns the rod by degrees and its shadow by the negative.
    void turn(double degrees);
};
