#pragma once

#include "platform/gui/Clip.h"

// The darkening overlay over the bench while a chooser is open: frame 1 empty, "Equip" and
// "Sub" darken in, "EquipClose" lightens out.
class DarkOverlay : public Clip {
  public:
    static constexpr int kSteps = 7;
    DarkOverlay();
    double darkness() const;
};
