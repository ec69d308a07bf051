#pragma once

#include "panel/HandTool.h"
#include "panel/ToolLoop.h"

#include <vector>

class ToolParticle;

// The hand flame: heats what lies at its nozzle toward the ignition temperature, lights
// heaters, blasts over hydrogen, burns stronger over pure oxygen and goes out without oxygen.
class FlameTool : public HandTool {
  public:
    // Frames of the picture iFlm.
    enum Frame { Hidden = 1, Burning, GoneOut, Blast, Stronger };

    explicit FlameTool(iPan& pan);

    std::shared_ptr<Clip> iFlm;
    ToolLoop mFlameStream;

    // What the container under the flame asks for.
    void iStopIgn();
    // Gone out over a container that has oxygen again, it shows burning, as it does when it
    // leaves.
    void iRelightIgn();
    void iBlastIgn();
    void iMoreIgn();

    const Clip* picture() const override;

  protected:
    void setBenchFlag(bool on) override;
    void begin(QPointF at) override { d_ign(at); }
    void move(QPointF at) override { moveIgn(at); }
    void frame() override { moveIgn2(); }
    bool wantsFrames() const override { return true; }
    void end() override { stopIgn(); }

  private:
    void d_ign(QPointF at);
    void moveIgn(QPointF at);
    void moveIgn2();
    void stopIgn();
    void buildPicture();
    void showEffects(int frame);

    std::vector<std::shared_ptr<ToolParticle>> tongues_, smoke_;
    std::shared_ptr<ToolParticle> putOut_, blast_, MoreIgnEffect_;
};
