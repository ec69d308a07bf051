#pragma once

#include "panel/HandTool.h"
#include "panel/ToolLoop.h"

#include <vector>

class ToolParticle;

// The freeze spray: cools every layer of the container under it toward the freezing
// temperature.
class FreezeTool : public HandTool {
  public:
    // Frames of the picture iFrz.
    enum Frame { Hidden = 1, On };

    explicit FreezeTool(iPan& pan);

    std::shared_ptr<Clip> iFrz;
    ToolLoop mFreezeStream;

    const Clip* picture() const override;

  protected:
    void setBenchFlag(bool on) override;
    void begin(QPointF at) override { d_frz(at); }
    void move(QPointF at) override { moveFrz(at); }
    void frame() override { moveFrz2(); }
    bool wantsFrames() const override { return true; }
    void end() override { stopFrz(); }

  private:
    void d_frz(QPointF at);
    void moveFrz(QPointF at);
    void moveFrz2();
    void stopFrz();

    std::vector<std::shared_ptr<ToolParticle>> spray_;
};
