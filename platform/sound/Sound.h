#pragma once

#include "platform/sound/Signal.h"
#include "platform/sound/StereoFrame.h"

#include <vector>

// A finished sound: stereo frames at kSampleRate, scaled to a chosen peak, and whether it
// was made to repeat seamlessly.
class Sound {
  public:
    // The same signal on both sides.
    static Sound mono(const Signal& signal, double peak);
    // The signal cut to `seconds` and faded in and out (over `fadeOut` at the end), so it
    // neither starts nor stops with a click.
    static Sound oneShot(Signal signal, double seconds, double fadeOut, double peak);
    // A loop: a centre signal with `side` added to the left and taken from the right, giving
    // a source `width` wide (0: a point in the middle). The two signals have the same length.
    static Sound loop(const Signal& mid, const Signal& side, double width, double peak);

    const std::vector<StereoFrame>& frames() const { return frames_; }
    double seconds() const { return static_cast<double>(frames_.size()) / kSampleRate; }
    bool loops() const { return loops_; }

  private:
    Sound(std::vector<StereoFrame> frames, double peak, bool loops);

    std::vector<StereoFrame> frames_;
    bool loops_;
};
