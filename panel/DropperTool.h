#pragma once

#include "panel/HandTool.h"

class iDropper;

// The dropper in the hand: over a container it stands at its mouth and takes the finger's
// gesture to suck or drop; elsewhere it hangs below the finger.
class DropperTool : public HandTool {
  public:
    static constexpr double kReach = 100;     // the finger is this far above the mouth, units
    static constexpr double kBeside = 40;     // where it stands right of the container, units
    static constexpr double kStand = -150;    // and above it
    static constexpr double kLeft = -22;      // hanging left of the finger, units
    static constexpr double kHangFull = 190;  // hanging below the finger with liquid
    static constexpr double kHangEmpty = 100; // and empty

    explicit DropperTool(iPan& pan);

    // The panel's dropper, once it is made.
    iDropper* dropper() const;
    const Clip* picture() const override;

  protected:
    void setBenchFlag(bool on) override;
    void begin(QPointF at) override { d_dr(at); }
    void move(QPointF at) override { moveDr(at); }
    void end() override { stopDr(); }
    bool forgetsHighlight() const override { return true; }

  private:
    void d_dr(QPointF at);
    void moveDr(QPointF at);
    void stopDr();
    void hangBelow(QPointF at);
    // The container an empty dropper works over while the finger, pushed up to suck, has left
    // the top of its body: none once the finger is past the sucking height, or off to a side.
    iBase* stillSucking(QPointF at) const;
};
