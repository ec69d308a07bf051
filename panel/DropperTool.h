#pragma once

#include <QPointF>

class iBase;
class iDropper;
class iLab;

// The dropper in the hand: over a container it stands at its mouth and takes the finger's
// gesture to suck or drop; elsewhere it hangs below the finger.
class DropperTool {
  public:
    static constexpr double kReach = 100;     // the finger is this far above the mouth, units
    static constexpr double kBeside = 40;     // where it stands right of the container, units
    static constexpr double kStand = -150;    // and above it
    static constexpr double kLeft = -22;      // hanging left of the finger, units
    static constexpr double kHangFull = 190;  // hanging below the finger with liquid
    static constexpr double kHangEmpty = 100; // and empty

    DropperTool(iLab& bench, iDropper& dropper);

    iLab& myLab;
    iDropper& iDr;
    bool iDring = false;      // working over a container
    iBase* contact = nullptr; // that container

    void d_dr(QPointF finger, int touchId);
    // Each move of the holding finger.
    void moveDr(QPointF finger);
    // The finger lifts, or a container exploded while the dropper was held.
    void stopDr();
    void stopDr2() { stopDr(); }

  private:
    void hangBelow(QPointF finger);
};
