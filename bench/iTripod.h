#pragma once

#include "bench/iHolder.h"

#include <memory>

class Clip;
class HitArea;

// The tripod: it stands over a heater (slot 0) and carries a vessel on its gauze (slot 1).
class iTripod : public iHolder {
  public:
    static constexpr double kOverHeater =
        25; // stage units the tripod stands in front of its heater

    iTripod(std::shared_ptr<Box> model, iLab& lab, const std::string& name);

    static void registerKind();
    // The vessel types that sit on the tripod's gauze as small ones.
    static bool isSmallVessel(const std::string& type);

    bool isGn = false;                    // the gauze is shown
    std::shared_ptr<Clip> body;           // frames 1 plain, 2 over a lamp, 3 over a burner
    std::shared_ptr<DisplayObject> movGn; // the gauze
    // The press area, where a heater meets the foot, and where a vessel meets the gauze.
    std::shared_ptr<HitArea> iHitObj, iHitObj2, iSr;

    void iLinkTo(iBase& held, int slotKind) override;
    void iDisLink(iBase& held) override;
    void iDragLink() override;
    void iTestHit() override;

  protected:
    void onDragMove() override;
    void onSetDown() override { iTestHit(); }

  private:
    void showGauze(bool on);
};
