#pragma once

#include "bench/ParticleField.h"
#include "platform/gui/Clip.h"

// Precipitate: balls that form in the band from its frame 2 and settle at its bottom by
// frame 371, where the clip stops.
class PrecipitateClip : public Clip {
  public:
    static constexpr int kSettled = 371;

    PrecipitateClip();

    double width = 94.55, height = 20; // the band's size, stage units
    QColor color = Qt::white;

  private:
    void draw(QPainter& p, int frame) const;
    std::vector<Particle> balls_;
    std::vector<double> turn_, squash_; // each ball's rotation (degrees) and vertical scale
};
