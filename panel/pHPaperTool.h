#pragma once

#include "panel/HandTool.h"

#include <cstdint>

class pHPaper;

// The pH paper in the hand: over a container it dips once there is water to wet it and then
// shows the pH as a colour and as pointers on its scale.
class pHPaperTool : public HandTool {
  public:
    static constexpr double kFadeStep = 0.1, kShown = 0.8; // opacity per frame, and at most

    explicit pHPaperTool(iPan& pan);

    std::shared_ptr<pHPaper> ipH;
    double ph = 0;           // the last reading shown, 1 to 14 (0 before any)
    std::uint32_t color = 0; // its colour, 0xRRGGBB

    const Clip* picture() const override;
    void describe(nlohmann::json& state) const override;

  protected:
    void setBenchFlag(bool on) override;
    void begin(QPointF at) override { d_ph(at); }
    void move(QPointF at) override { follow(at); }
    void frame() override { movepH(); }
    bool wantsFrames() const override { return true; }
    void end() override { stoppH(); }
    bool forgetsHighlight() const override { return true; }

  private:
    void d_ph(QPointF at);
    void follow(QPointF at);
    void movepH();
    void stoppH();
    void showReading(double reading);
    void rest();
};
