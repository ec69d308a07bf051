#pragma once

#include "platform/gui/Clip.h"

// The flame of a lit heater, drawn in code: a lamp's soft yellow flame or a burner's blue
// cone, flickering as its frames run.
class iHeaterFlame : public Clip {
  public:
    // heaterType 1 the alcohol lamp, 2 the burner.
    explicit iHeaterFlame(int heaterType);

  private:
    void paintFlame(QPainter& p, int frame) const;

    int heaterType_;
};
