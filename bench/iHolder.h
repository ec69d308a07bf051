#pragma once

#include "bench/PointerDrag.h"
#include "bench/iBase.h"

#include <memory>

class iHeater;

// What the steel stand and the tripod share: two slots, the heat path from a heater in the
// base slot to the vessel in the upper slot, dragging with what they hold, the depth look
// and tilt of the body, and deletion with everything held.
class iHolder : public iBase {
  public:
    iHolder(std::shared_ptr<Box> model, iLab& lab, const std::string& name,
            const std::string& kind);

    bool iMove = false;             // the current press has moved the holder
    double Zaxx = 0, Zaxy = 0;      // tilt offset, stage units
    double iValue = 1, iValueX = 0; // sound volume and pan
    // The body and its blurred copy shown at depth; two empty overlays, always hidden.
    std::shared_ptr<DisplayObject> Device_1, Blurs, movLeak, movLeak2;

    // The scale of the body at its depth.
    double bodyScale() const { return Device_1->scaleX; }
    void iDrag(int touchId) override;
    void iDelete(bool quiet) override;
    void iSetDown() override;
    void iProg() override;

  protected:
    // Adds the body and its blurred copy, both showing the element of the holder's art.
    void buildBody(std::shared_ptr<DisplayObject> body, std::shared_ptr<DisplayObject> blurred);
    // A press on the holder's press area starts a drag.
    void pressable(DisplayObject& area);
    // The heater in slot 0 heats the vessel in slot 1, when both are there.
    void wireHeat();
    iHeater* heaterIn(size_t slot) const;
    void applyDepth();
    // What the holder does on each move of a drag, and once it is let go.
    virtual void onDragMove() {}
    virtual void onSetDown() {}

  private:
    void iTouchMove();
    void iStopDrag();

    PointerDrag drag_;
};
