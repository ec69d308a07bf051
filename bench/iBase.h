#pragma once

#include "platform/gui/DisplayObject.h"

#include <array>
#include <memory>
#include <string>

class Box;
class iLab;
class iPanLink;

// What a holder (stand, ring, tripod) holds in one slot.
struct HeldSlot {
    class iBase* view = nullptr;
    QPointF offset;
    DisplayObject* against = nullptr; // the clip the held view is placed against
};

// The base of every apparatus view on the bench.
class iBase : public DisplayObject {
  public:
    iBase(std::string name, iLab& lab, std::shared_ptr<Box> model);

    // Registry name on the bench ("id" + the panel's number, or the saved name), the creation
    // kind ("iDevice", "iHeater1", ...) and the apparatus type ("Beaker1", "Tripod", ...).
    std::string iName;
    std::string iKind;
    std::string iType;
    std::string iGenr;        // "Container", "Heater", "Structure"; "" for tubes
    std::shared_ptr<Box> cDv; // the model in the world
    // Takes part in the bench; false once removed or exploded.
    bool iLife = true;
    bool iIsExp = false;              // shows the remains of an explosion
    iBase* iLink = nullptr;           // the holder that holds this view
    std::array<HeldSlot, 2> iLinkBox; // slot 0 the base, slot 1 the upper place (holders)
    // Still in its first placement, dragged out of the chooser.
    bool iFirst = true;
    // The bench; the running index a container uses while it lays out its layers.
    iLab* iLabs;
    int iNumber = 0;
    // The display name the report quotes: type name and that type's number, "Beaker(250mL)1".
    std::string iUID;
    bool iIsLink = false;  // placed on a holder (or, for a holder, holding something)
    std::string iLinked;   // "Tripod" for a heater held under a tripod's base
    bool iIsLid = false;   // a container with a lid or stopper
    bool iIsTube = false;  // a container with a tube in it
    bool iPouring = false; // a container being poured out

    bool isContainer() const { return iGenr == "Container"; }
    bool isHeater() const { return iGenr == "Heater"; }
    bool isHolder() const { return iGenr == "Structure"; }
    bool isTripod() const { return iType == "Tripod"; }
    bool isDropper() const { return iKind == "iDropper"; }

    // A named hit area of this view (iHitObj, iHitObj2, iSr), or none.
    DisplayObject* area(const std::string& areaName) const { return find(areaName); }

    // The frame step of the view.
    virtual void iProg() {}
    // Removes the view from the bench; a quiet delete records nothing.
    virtual void iDelete(bool quiet);
    // Containers: start a drag with the given touch (the panel calls it right after
    // creating the view under the finger), redraw every layer view, empty the contents.
    virtual void iDrag(int /*touchId*/) {}
    virtual void iSubRefresh() {}
    virtual void iClear() {}
    // Holder operations.
    virtual void iLinkTo(iBase& held, int slotKind);
    virtual void iDisLink(iBase& held);
    virtual bool iScanLink(const iBase* held, int slot) const;
    virtual void iDragLink() {}
    // Held views: the holder's y for the depth look.
    virtual void ref(double /*holderY*/) {}
    // Held containers: turned to 30 degrees in a stand's clamp (test tubes) or upright; the
    // clamp drawn on a hung funnel or test tube; where a hung funnel drains to (none: stops).
    virtual void iRot(bool /*on*/) {}
    virtual void iShowClamp(bool /*on*/) {}
    virtual void iDrainTo(iBase* /*target*/) {}
    // After loading.
    virtual void iTestHit() {}
    virtual void iSetDown() {}
    virtual void iLinkUp() {}
    // Tubes: attach the first or second end to a container.
    virtual void iLinkTo1(iBase& /*container*/) {}
    virtual void iLinkTo2(iBase& /*container*/) {}
    // Heaters: lights without sound or report entry (loading).
    virtual void iDoIgn2() {}
    // Another view is leaving the bench for good: every pointer this view keeps to it is
    // cleared (and what rests on it undone).
    virtual void iForget(iBase& gone);
};
