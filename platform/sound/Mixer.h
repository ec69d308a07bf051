#pragma once

#include "platform/sound/GainRamp.h"
#include "platform/sound/Sound.h"
#include "platform/sound/StereoFrame.h"

#include <memory>
#include <span>
#include <vector>

// Mixes the playing channels into stereo output, pulled a buffer at a time. A change of
// volume or pan, and a stop, glides over kRampFrames so it never clicks.
//
// Pan is a linear balance: at the centre both sides play at full level; towards one side
// the other is lowered in proportion, until hard left (-1) silences the right and hard
// right (+1) the left. A stereo sound keeps its own image within that.
class Mixer {
  public:
    static constexpr int kRampFrames = 128;

    // Starts a channel playing `sound` 1 + loops times (forever when loops is negative) and
    // returns its id, or -1 when there is no sound.
    int play(std::shared_ptr<const Sound> sound, int loops, double volume, double pan);
    void stop(int channel);
    void setVolume(int channel, double volume);
    void setPan(int channel, double pan);
    bool isPlaying(int channel) const;

    void setGlobalVolume(double volume);
    double globalVolume() const { return globalVolume_; }

    // True while any channel still sounds, including a stopped one fading out.
    bool busy() const { return !channels_.empty(); }
    // Fills `out` with the next frames of the mix, limited to full scale. Channels that
    // have played out are dropped.
    void render(std::span<StereoFrame> out);

  private:
    struct Channel {
        int id;
        std::shared_ptr<const Sound> sound;
        int playsLeft; // counting the one under way; negative: forever
        double volume;
        double pan;
        GainRamp gain;
        std::size_t position = 0;
        bool stopping = false;
        bool finished = false;
    };

    // The channel with that id unless it has been stopped.
    Channel* playing(int channel);
    StereoFrame balance(double volume, double pan) const;
    // Adds the channel's next frames into `out`; false once it has nothing more to play.
    bool mix(Channel& channel, std::span<StereoFrame> out);
    // At the end of the sound: false when that was the last play.
    static bool playAgain(Channel& channel);

    std::vector<Channel> channels_;
    int nextId_ = 1;
    double globalVolume_ = 1;
};
