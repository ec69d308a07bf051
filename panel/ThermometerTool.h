#pragma once

#include "panel/HandTool.h"

#include <string>

class Thermometer;

// The thermometer in the hand: over a container it shows the contents' mean temperature.
class ThermometerTool : public HandTool {
  public:
    explicit ThermometerTool(iPan& pan);

    std::shared_ptr<Thermometer> iDt;

    // What the value part shows ("" while it is hidden).
    std::string text() const;
    const Clip* picture() const override;
    void describe(nlohmann::json& state) const override;

  protected:
    void setBenchFlag(bool on) override;
    void begin(QPointF at) override { d_dt(at); }
    void move(QPointF at) override { follow(at); }
    void frame() override { moveDt(); }
    bool wantsFrames() const override { return true; }
    void end() override { stopDt(); }
    bool forgetsHighlight() const override { return true; }

  private:
    void d_dt(QPointF at);
    void follow(QPointF at);
    void moveDt();
    void stopDt();
};
