#pragma once

#include "platform/gui/Clip.h"

// The chooser tray: page 1 closed, 2 the apparatus strip, 3 the substance strip. It slides
// between y = -200 (hidden) and y = 25 (shown).
class ChooserTray : public Clip {
  public:
    static constexpr double kHidden = -200, kShown = 25;
    enum Page { Closed = 1, Apparatus = 2, Substances = 3 };

    ChooserTray();

    int page() const { return currentFrame(); }
};
