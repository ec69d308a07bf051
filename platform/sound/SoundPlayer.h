#pragma once

#include <string>

// Plays the application's named sounds on channels. Each call to play starts a new channel
// whose id identifies it until it ends; ids are never reused, so a stale id is harmless.
class SoundPlayer {
  public:
    // A loop count that repeats the sound until the channel is stopped.
    static constexpr int kLoopForever = -1;

    virtual ~SoundPlayer() = default;

    // Starts `name` and returns its channel, or -1 for a name the player does not know.
    // `loops` extra repeats follow the first play (0: once; negative: forever). Volume runs
    // from 0 to 1 and pan from -1 (left) to +1 (right); values outside are clamped.
    virtual int play(const std::string& name, int loops = 0, double volume = 1, double pan = 0) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual void setPan(int channel, double pan) = 0;
    // True from play until the channel is stopped or its last repeat has ended.
    virtual bool isPlaying(int channel) const = 0;

    // Scales every channel, from 0 (silence) to 1.
    virtual void setGlobalVolume(double volume) = 0;
    virtual double globalVolume() const = 0;
};
