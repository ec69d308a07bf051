#pragma once

#include "panel/HandTool.h"
#include "panel/RodStir.h"

class GlassRod;

// The glass rod in the hand: over a container it stands in it and stirs while the finger
// keeps moving sideways.
class GlassRodTool : public HandTool {
  public:
    static constexpr double kReach = 50;   // the finger is this far above what it stirs, units
    static constexpr double kStand = -150; // the rod's origin above the container's, units

    explicit GlassRodTool(iPan& pan);

    std::shared_ptr<GlassRod> iGr;
    RodStir stir;
    bool stirring = false; // the container under the rod is being stirred now

    const Clip* picture() const override;
    void describe(nlohmann::json& state) const override;

  protected:
    void setBenchFlag(bool on) override;
    void begin(QPointF at) override { d_gr(at); }
    void move(QPointF at) override { moveGr(at); }
    void end() override { stopGr(); }
    bool forgetsHighlight() const override { return true; }

  private:
    void d_gr(QPointF at);
    void moveGr(QPointF at);
    void stopGr();
    void setStirring(iBase* container, bool on);
    void upright();
};
