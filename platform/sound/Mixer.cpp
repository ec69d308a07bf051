/*
 * Keeps a list of channels and sums them into each buffer asked for. The control calls find a
 * channel by id and only re-aim its gain ramp; render() is what advances the ramps and positions
 * and then drops the channels that have ended. Nothing here locks, so calls must not overlap
 * between threads.
 */
#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamps to [low, high]; not-a-number becomes 0.
double bounded(double value, double low, double high) {
    // Not-a-number fails every comparison, so clamp alone would let it through into the gains.
    return std::isnan(value) ? 0 : std::clamp(value, low, high);
}

} // namespace

int Mixer::play(std::shared_ptr<const Sound> sound, int loops, double volume, double pan) {
    if (!sound) return -1;
    volume = bounded(volume, 0, 1);
    pan = bounded(pan, -1, 1);
    // Loops count repeats while playsLeft counts plays: 2 loops give 3 plays. The ramp is built
    // already at its gain, so a sound starts at full level without a fade.
    channels_.push_back({.id = nextId_++,
                         .sound = std::move(sound),
                         .playsLeft = loops < 0 ? -1 : loops + 1,
                         .volume = volume,
                         .pan = pan,
                         .gain = {balance(volume, pan), kRampFrames}});
    return channels_.back().id;
}

void Mixer::stop(int channel) {
    if (Channel* c = playing(channel)) {
        // The channel stays in the list for its fade of up to 128 frames, but playing() no longer
        // finds it, so a later volume or pan change cannot revive it.
        c->stopping = true;
        c->gain.aim({});
    }
}

void Mixer::setVolume(int channel, double volume) {
    if (Channel* c = playing(channel)) {
        c->volume = bounded(volume, 0, 1);
        c->gain.aim(balance(c->volume, c->pan));
    }
}

void Mixer::setPan(int channel, double pan) {
    if (Channel* c = playing(channel)) {
        c->pan = bounded(pan, -1, 1);
        c->gain.aim(balance(c->volume, c->pan));
    }
}

bool Mixer::isPlaying(int channel) const {
    return const_cast<Mixer*>(this)->playing(channel) != nullptr;
}

void Mixer::setGlobalVolume(double volume) {
    globalVolume_ = bounded(volume, 0, 1);
    // Stopping channels are skipped, as a new aim would turn their fade upwards and they would
    // then be cut off while audible.
    for (auto& c : channels_)
        if (!c.stopping) c.gain.aim(balance(c.volume, c.pan));
}

void Mixer::render(std::span<StereoFrame> out) {
    std::fill(out.begin(), out.end(), StereoFrame{});
    // Finished channels are only marked here and erased after the loop, so the vector does not
    // change while it is walked. Limiting waits until all channels are summed.
    for (auto& channel : channels_) channel.finished = !mix(channel, out);
    std::erase_if(channels_, [](const Channel& channel) { return channel.finished; });
    for (auto& frame : out)
        frame = {std::clamp(frame.left, -1.0f, 1.0f), std::clamp(frame.right, -1.0f, 1.0f)};
}

// The pointer holds only until channels_ next changes.
Mixer::Channel* Mixer::playing(int channel) {
    const auto it = std::find_if(channels_.begin(), channels_.end(), [channel](const Channel& c) {
        return c.id == channel && !c.stopping;
    });
    return it == channels_.end() ? nullptr : &*it;
}

StereoFrame Mixer::balance(double volume, double pan) const {
    const double level = volume * globalVolume_;
    // With volume 0.8, global volume 0.5 and pan 0.25, the level is 0.4, giving 0.3 on the left
    // and 0.4 on the right.
    return {static_cast<float>(level * std::min(1.0, 1 - pan)),
            static_cast<float>(level * std::min(1.0, 1 + pan))};
}

bool Mixer::mix(Channel& channel, std::span<StereoFrame> out) {
    const auto& frames = channel.sound->frames();
    for (auto& mixed : out) {
        // Checked before each frame, so a repeat carries on within the same buffer without a gap.
        if (channel.position == frames.size() && !playAgain(channel)) return false;
        const StereoFrame gain = channel.gain.next();
        const StereoFrame& in = frames[channel.position++];
        mixed.left += in.left * gain.left;
        mixed.right += in.right * gain.right;
        if (channel.stopping && channel.gain.settled()) return false;
    }
    // A channel that has just played its last frame ends now rather than on the next call.
    return !(channel.position == frames.size() && channel.playsLeft == 1);
}

bool Mixer::playAgain(Channel& channel) {
    // A count of 1 is the last play and a negative one is never lowered, so it repeats for ever.
    // The empty test keeps mix() from reading a frame that does not exist.
    if (channel.sound->frames().empty() || channel.playsLeft == 1) return false;
    if (channel.playsLeft > 1) --channel.playsLeft;
    channel.position = 0;
    return true;
}
