#pragma once

#include "platform/gui/Clip.h"

#include <memory>
#include <vector>

class ArtObject;
class EffectParticle;

// A container bursting: a normal explosion plays from frame 2, a gas explosion from frame
// 15; each ends on the remains, which stay drawn.
class ExplosionClip : public Clip {
  public:
    static constexpr int kNormal = 2, kNormalEnd = 14, kGas = 15, kGasEnd = 30;

    explicit ExplosionClip(double width);

    bool isGas() const { return currentFrame() >= kGas; }
    void advance() override;

  private:
    void draw(QPainter& p, int frame) const;

    double width_; // of the vessel, stage units
    std::shared_ptr<ArtObject> remains_;
    std::vector<std::shared_ptr<EffectParticle>> shards_;
};
