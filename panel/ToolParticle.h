#pragma once

#include "platform/gui/Clip.h"

// One particle of a hand tool's effect (flame tongues, smoke, spray): started at a random
// frame with a random turn and width, it loops between two frames, or runs to its last frame
// once and hides.
class ToolParticle : public Clip {
  public:
    struct Timeline {
        int frames;           // length of the timeline
        int startMax;         // starts at a random frame 1 to startMax
        int loopFrom, loopTo; // loops loopTo back to loopFrom; loopTo 0 runs once
        double turnMax = 0;   // random rotation -turnMax to turnMax, degrees
        double widthMin = 1;  // random horizontal scale widthMin to 1
    };

    ToolParticle(std::string name, Timeline timeline, Painter painter, QRectF bounds);

    // Starts again at a random frame, turn and width, shown.
    void restart();
    void advance() override;

  private:
    Timeline timeline_;
};
