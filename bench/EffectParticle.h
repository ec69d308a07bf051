#pragma once

#include "platform/gui/Clip.h"

// One particle of an effect or an explosion, running on its own: a smoke puff, a spark or a
// splash drop, each starting at a random frame of its own timeline.
class EffectParticle : public Clip {
  public:
    enum class Kind { Smoke, SmokeStar, WaterExp };

    EffectParticle(Kind kind, double direction);

    Kind kind;
    double direction; // radians, the way a spark or drop flies
    QColor color = Qt::white;

  private:
    void start();
    void draw(QPainter& p, int frame) const;
    bool started_ = false;
};
