#pragma once

#include <functional>

class Stage;

// Moves a value linearly from one number to another over a number of frames, then calls
// `done`. It runs as a frame handler of the stage and removes itself at the end.
class Tween {
  public:
    using Setter = std::function<void(double)>;
    static void run(Stage& stage, Setter set, double from, double to, int frames,
                    std::function<void()> done = {});
};
