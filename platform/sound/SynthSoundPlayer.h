#pragma once

#include "platform/sound/Mixer.h"
#include "platform/sound/SoundBank.h"
#include "platform/sound/SoundPlayer.h"

#include <memory>

class AudioOutput;

// Plays the synthesised sounds through the default audio device, mixing on the thread that
// made it, whose Qt event loop drives the output. Without a device, or when told not to
// use one, it is silent but keeps time, so channels still end when their sound would have.
class SynthSoundPlayer final : public SoundPlayer {
  public:
    explicit SynthSoundPlayer(bool useDevice = true);
    ~SynthSoundPlayer() override;
    SynthSoundPlayer(const SynthSoundPlayer&) = delete;
    SynthSoundPlayer& operator=(const SynthSoundPlayer&) = delete;

    int play(const std::string& name, int loops = 0, double volume = 1, double pan = 0) override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    void setPan(int channel, double pan) override;
    bool isPlaying(int channel) const override;
    void setGlobalVolume(double volume) override;
    double globalVolume() const override;
    // Returns once every sound has been synthesised.
    void waitUntilMade() const { bank_.wait(); }

  private:
    SoundBank bank_;
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
};
