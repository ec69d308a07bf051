#pragma once

#include "bench/iLab.h"
#include "platform/sound/SoundPlayer.h"

#include <string>

// A tool's looping sound, panned after the finger.
class ToolLoop {
  public:
    ToolLoop(iLab& lab, std::string key, double volume)
        : lab_(lab), key_(std::move(key)), volume_(volume) {}
    ToolLoop(const ToolLoop&) = delete;
    ToolLoop& operator=(const ToolLoop&) = delete;

    // The pan of a finger at stage x: -1 at the left edge, 1 at the right.
    static double panAt(double x) { return (x - 512) / 512; }

    void start(double x) {
        stop();
        channel_ = lab_.playLoop(key_, kLoops, volume_, panAt(x));
    }
    void follow(double x) {
        if (channel_ < 0) return;
        lab_.sound->setPan(channel_, panAt(x));
        lab_.sound->setVolume(channel_, volume_);
    }
    void stop() {
        if (channel_ >= 0) lab_.sound->stop(channel_);
        channel_ = -1;
    }
    bool playing() const { return channel_ >= 0; }

  private:
    static constexpr int kLoops = 9999;
    iLab& lab_;
    std::string key_;
    double volume_; // 0 to 1
    int channel_ = -1;
};
