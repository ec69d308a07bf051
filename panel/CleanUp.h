#pragma once

#include <memory>

class DisplayObject;
class iBase;
class iPan;
struct TouchEvent;

// The broom that sweeps away the remains of exploded apparatus: it shows when a container
// explodes, is dragged to the right (pressing the broom or the remains), pushes the remains
// along and, let go in a swing to the right, sweeps them off the bench.
class CleanUp {
  public:
    static constexpr double kRestX = 595;      // the broom's place, stage units
    static constexpr double kMaxX = 1000;      // the farthest the broom is dragged, stage units
    static constexpr double kSweepTo = 1500;   // where the sweep runs to, stage units
    static constexpr double kSweepDone = 1200; // stage units the remains go before they vanish

    explicit CleanUp(iPan& pan);
    ~CleanUp();
    CleanUp(const CleanUp&) = delete;
    CleanUp& operator=(const CleanUp&) = delete;

    DisplayObject& mClean; // the broom's picture

    // Drag state, stage units: the pointer's x at the last step, the broom's x at the press,
    // how far the sweep has carried the remains.
    double mcleanX = 0, minitcleanX = 0, cleaningx = 0;
    bool dragging() const { return touchId_ >= 0; }
    bool sweeping() const { return sweep_ != 0; }

    // A container exploded: the broom shows and the remains take presses.
    void doExp(iBase& exploded);
    void cleandown(const TouchEvent& event);
    void cleanmove(const TouchEvent& event);
    void cleanup(const TouchEvent& event);
    void Clean();
    void cleanevent();
    // Hides the broom at its place and stops any drag or sweep (the bench was cleared).
    void reset();

  private:
    iPan& pan_;
    int touchId_ = -1;                                           // the finger dragging the broom
    int sweep_ = 0;                                              // frame handler of the sweep
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // guards stage listeners
};
