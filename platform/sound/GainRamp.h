#pragma once

#include "platform/sound/StereoFrame.h"

// A gain for each side that moves to a new value in equal steps over a fixed number of
// frames, so that a change of level never makes a step in the sound.
class GainRamp {
  public:
    GainRamp(StereoFrame gain, int frames) : now_(gain), target_(gain), frames_(frames) {}

    // Starts moving from the present gain to `target`.
    void aim(StereoFrame target) {
        target_ = target;
        step_ = {(target.left - now_.left) / static_cast<float>(frames_),
                 (target.right - now_.right) / static_cast<float>(frames_)};
        left_ = frames_;
    }

    // The gain for the next frame.
    StereoFrame next() {
        if (left_ > 0)
            now_ = --left_ == 0 ? target_
                                : StereoFrame{now_.left + step_.left, now_.right + step_.right};
        return now_;
    }

    bool settled() const { return left_ == 0; }

  private:
    StereoFrame now_;
    StereoFrame target_;
    StereoFrame step_;
    int frames_;
    int left_ = 0;
};
