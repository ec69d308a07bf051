#pragma once

#include "bench/ParticleField.h"
#include "platform/gui/Clip.h"

// Bubbles in a band: frame 1 gas rising through it, frame 2 the swirl of stirring.
class BubbleClip : public Clip {
  public:
    BubbleClip();

    double width = 94.55, height = 20; // the band's size, stage units

    void advance() override;

  private:
    void draw(QPainter& p, int frame) const;
    std::vector<Particle> bubbles_;
    long tick_ = 0;
};
