#pragma once

#include "platform/gui/Clip.h"

#include <optional>

// The flame of a lit heater, drawn in code: a lamp's soft yellow flame or a burner's blue
// cone, flickering as its frames run.
class iHeaterFlame : public Clip {
  public:
    // heaterType 1 the alcohol lamp, 2 the burner.
    explicit iHeaterFlame(int heaterType);

    // The underside of the vessel being heated, in the flame's units (negative above the
    // flame's base); the flame spreads against it instead of rising into the glass. None when
    // free.
    std::optional<double> ceiling;

  private:
    void paintFlame(QPainter& p, int frame) const;
    void spreadUnder(QPainter& p, double underside, double flicker) const;

    int heaterType_;
};
