#pragma once

// The count a container runs while another one hovers over it: after 25 frames it is ready
// to receive a pour.
class HoverCountdown {
  public:
    static constexpr int kStart = -25; // frames before ready, counted up to 0

    int flashtime = kStart;
    bool iReadytoPour = false;
    bool running = false;

    // 0 when the count starts, 1 when it is ready.
    double progress() const { return double(flashtime - kStart) / -kStart; }

    // Starts the count unless it runs or the container is ready; false when it did not.
    bool start() {
        if (running || iReadytoPour) return false;
        flashtime = kStart;
        running = true;
        return true;
    }
    // One frame of the count; true once it has reached 0 and the container is ready.
    bool step() {
        if (!running) return true;
        if (++flashtime < 0) return false;
        iReadytoPour = true;
        flashtime = kStart;
        running = false;
        return true;
    }
    // Back to the start, not ready.
    void stop() {
        running = false;
        flashtime = kStart;
        iReadytoPour = false;
    }
};
