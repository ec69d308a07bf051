#pragma once

#include "platform/gui/Clip.h"

// Mist: played from frame 2 it drifts up and fades by frame 60, then hides on frame 1.
class MistClip : public Clip {
  public:
    static constexpr int kFrames = 60;

    MistClip();

    double width = 94.55; // stage units
    QColor color = Qt::white;

  private:
    void draw(QPainter& p, int frame) const;
};
