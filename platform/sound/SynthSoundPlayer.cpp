/*
 * Joins the sound bank, the mixer and the audio output: play looks a name up, starts it on the
 * mixer and wakes the output, while the other calls go straight to the mixer. A play made while
 * the sounds are still being synthesised waits for them in the bank's look-up.
 */
#include "platform/sound/SynthSoundPlayer.h"

#include "platform/sound/AudioOutput.h"

SynthSoundPlayer::SynthSoundPlayer(bool useDevice)
    : output_(std::make_unique<AudioOutput>(mixer_, useDevice)) {}

// Defined here because the header only forward-declares AudioOutput, and the unique_ptr needs the
// full type to delete it. output_ is the last member, so it goes before the mixer it was built on.
SynthSoundPlayer::~SynthSoundPlayer() = default;

int SynthSoundPlayer::play(const std::string& name, int loops, double volume, double pan) {
    const int channel = mixer_.play(bank_.find(name), loops, volume, pan);
    if (channel >= 0) output_->wake();
    return channel;
}

void SynthSoundPlayer::stop(int channel) {
    mixer_.stop(channel);
}

void SynthSoundPlayer::setVolume(int channel, double volume) {
    mixer_.setVolume(channel, volume);
}

void SynthSoundPlayer::setPan(int channel, double pan) {
    mixer_.setPan(channel, pan);
}

bool SynthSoundPlayer::isPlaying(int channel) const {
    return mixer_.isPlaying(channel);
}

void SynthSoundPlayer::setGlobalVolume(double volume) {
    mixer_.setGlobalVolume(volume);
}

double SynthSoundPlayer::globalVolume() const {
    return mixer_.globalVolume();
}
