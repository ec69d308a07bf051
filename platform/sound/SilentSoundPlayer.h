#pragma once

#include "platform/sound/SoundPlayer.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Makes no sound and remembers what it was asked, for tests of code that plays sounds.
// It knows every name unless given the list of names it should know. Channels play until
// stopped or finished by the test.
class SilentSoundPlayer final : public SoundPlayer {
  public:
    // What a channel was last asked to do, as given (not clamped).
    struct Channel {
        std::string name;
        int loops = 0;
        double volume = 1;
        double pan = 0;
        bool playing = true;
    };

    SilentSoundPlayer() = default;
    explicit SilentSoundPlayer(const std::vector<std::string>& knownNames);

    int play(const std::string& name, int loops = 0, double volume = 1, double pan = 0) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    void setPan(int channel, double pan) override;
    bool isPlaying(int channel) const override;
    void setGlobalVolume(double volume) override { globalVolume_ = volume; }
    double globalVolume() const override { return globalVolume_; }

    // Null for an id never returned.
    const Channel* channel(int id) const;
    // The names played, in order, one per play.
    std::vector<std::string> played() const;
    // Ends a channel as if its sound had played out.
    void finish(int channel);

  private:
    Channel* find(int channel);

    std::set<std::string> known_;
    std::map<int, Channel> channels_;
    int nextId_ = 1;
    double globalVolume_ = 1;
};
