#pragma once

#include "platform/gui/Clip.h"

// The welcome screen of the first start: it waits on its first frame until its button is
// tapped, then plays to its 40th frame, calls `done` and removes itself.
class iWelcome : public Clip {
  public:
    static constexpr int kFrames = 40;
    explicit iWelcome(std::function<void()> done);
    // Closes the card as its button does; false when it is closing or gone already.
    bool close();
};
