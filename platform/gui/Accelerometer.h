#pragma once

#include <functional>
#include <memory>

class QObject;

// The device's tilt in g along x and y: from the sensor where the device has one, else
// from the arrow keys (held: a tilt of 0.5 g; released: level).
class Accelerometer {
  public:
    using Listener = std::function<void(double x, double y)>;

    Accelerometer();
    ~Accelerometer();

    void listen(Listener listener) { listener_ = std::move(listener); }
    void reading(double x, double y) {
        if (listener_) listener_(x, y);
    }
    // Arrow keys on a desktop: pressed tilts, released levels that axis.
    void key(int dx, int dy, bool pressed);
    // Starts the hardware sensor if there is one; false when there is none.
    bool startSensor();

  private:
    Listener listener_;
    double keyX_ = 0, keyY_ = 0;
    std::unique_ptr<QObject> sensor_;
};
