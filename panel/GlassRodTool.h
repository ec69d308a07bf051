#pragma once

#include "panel/RodStir.h"

#include <QPointF>
#include <memory>

class GlassRod;
class iDevice;
class iLab;

// The glass rod in the hand: over a container it stands in it and stirs while the finger
// keeps moving sideways.
class GlassRodTool {
  public:
    static constexpr double kReach = 50;   // the finger is this far above what it stirs, units
    static constexpr double kStand = -150; // the rod's origin above the container's, units

    explicit GlassRodTool(iLab& bench);

    iLab& myLab;
    std::shared_ptr<GlassRod> iGr;
    RodStir stir;
    bool iGring = false;          // standing in a container, its first contact logged
    bool stirring = false;        // the container is being stirred now
    iDevice* iGringObj = nullptr; // the container last touched

    void d_gr(QPointF finger);
    // Each move of the holding finger.
    void moveGr(QPointF finger);
    void stopGr();

  private:
    void setStirring(bool on);
    void leave();
};
