#pragma once

#include "bench/iHolder.h"

#include <memory>

class HitArea;
class iSteelRing;

// The steel stand: a foot that takes a vessel or a heater (slot 0) and a ring on its pole
// that takes a vessel (slot 1), hung funnels and test tubes in a clamp.
class iStructure : public iHolder {
  public:
    static constexpr double kHold = 100; // from the ring's arm to where a vessel hangs
    iStructure(std::shared_ptr<Box> model, iLab& lab, const std::string& name);

    static void registerKind();

    bool iIsSteelRing = true;         // the stand has its ring
    std::shared_ptr<iSteelRing> iSr;  // the ring, selected and dragged on its own
    std::shared_ptr<HitArea> iSrArea; // where a vessel meets the ring (named "iSr")
    // The press area along the pole, and where a vessel or heater meets the foot.
    std::shared_ptr<HitArea> iHit, iHitObj2;

    void iLinkTo(iBase& held, int slotKind) override;
    void iDisLink(iBase& held) override;
    void iDragLink() override;
};
