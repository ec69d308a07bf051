#pragma once

#include <memory>

class DisplayObject;
class Stage;

// Fades one display object at a time, 0.1 of opacity a frame: out (direction 1), which
// stops its touches at once and hides it at the end, or in (any other direction), which
// shows it and gives its touches back at the end. A new fade takes the one slot over.
class eAlpha {
  public:
    static void iAlpha(Stage& stage, const std::shared_ptr<DisplayObject>& object, int direction);
    // Whether a fade is running on the object.
    static bool fading(const DisplayObject& object);
};
