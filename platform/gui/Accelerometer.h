#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

// The device's tilt in g along x and y: from the sensor where the device has one, else
// from the arrow keys (each held arrow tilts 0.5 g its way).
class Accelerometer {
  public:
    using Listener = std::function<void(double x, double y)>;
    enum class Arrow { Left, Right, Up, Down };

    Accelerometer();
    ~Accelerometer();

    void listen(Listener listener) { listener_ = std::move(listener); }
    void reading(double x, double y) {
        if (listener_) listener_(x, y);
    }
    // The arrow a key name stands for: "Left", "Right", "Up" or "Down".
    static std::optional<Arrow> arrowNamed(const std::string& name);
    // An arrow key pressed or let go on a desktop.
    void key(Arrow arrow, bool pressed);
    // One frame: while an arrow is held, and for a while after the last is let go, the keys
    // give a reading, as a held device gives one every frame.
    void frame();
    // Starts the hardware sensor if there is one; false when there is none.
    bool startSensor();

  private:
    Listener listener_;
    std::array<bool, 4> held_{}; // by Arrow
    int settling_ = 0;           // frames of level readings still to give
    std::unique_ptr<QObject> sensor_;
};
