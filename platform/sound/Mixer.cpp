#include "platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Clamps to [low, high]; not-a-number becomes 0.
double bounded(double value, double low, double high) {
    return std::isnan(value) ? 0 : std::clamp(value, low, high);
}

void advance(float& gain, float step, float target, bool last) {
    gain = last ? target : gain + step;
}

} // namespace

int Mixer::play(std::shared_ptr<const Sound> sound, int loops, double volume, double pan) {
    if (!sound) return -1;
    Channel channel{.id = nextId_++,
                    .sound = std::move(sound),
                    .playsLeft = loops < 0 ? -1 : loops + 1,
                    .volume = bounded(volume, 0, 1),
                    .pan = bounded(pan, -1, 1)};
    channel.gain = channel.target = gainFor(channel);
    channels_.push_back(std::move(channel));
    return channels_.back().id;
}

void Mixer::stop(int channel) {
    Channel* playing = find(channel);
    if (!playing || playing->stopping) return;
    playing->stopping = true;
    retarget(*playing);
}

void Mixer::setVolume(int channel, double volume) {
    if (Channel* playing = find(channel)) {
        playing->volume = bounded(volume, 0, 1);
        retarget(*playing);
    }
}

void Mixer::setPan(int channel, double pan) {
    if (Channel* playing = find(channel)) {
        playing->pan = bounded(pan, -1, 1);
        retarget(*playing);
    }
}

bool Mixer::isPlaying(int channel) const {
    const Channel* playing = find(channel);
    return playing && !playing->stopping;
}

void Mixer::setGlobalVolume(double volume) {
    globalVolume_ = bounded(volume, 0, 1);
    for (auto& channel : channels_)
        retarget(channel);
}

void Mixer::render(std::span<StereoFrame> out) {
    std::fill(out.begin(), out.end(), StereoFrame{});
    for (auto& channel : channels_)
        channel.finished = !mix(channel, out);
    std::erase_if(channels_, [](const Channel& channel) { return channel.finished; });
    for (auto& frame : out)
        frame = {std::clamp(frame.left, -1.0f, 1.0f), std::clamp(frame.right, -1.0f, 1.0f)};
}

Mixer::Channel* Mixer::find(int channel) {
    const auto it = std::find_if(channels_.begin(), channels_.end(),
                                 [channel](const Channel& c) { return c.id == channel; });
    return it == channels_.end() ? nullptr : &*it;
}

const Mixer::Channel* Mixer::find(int channel) const {
    return const_cast<Mixer*>(this)->find(channel);
}

StereoFrame Mixer::gainFor(const Channel& channel) const {
    if (channel.stopping) return {};
    const double level = channel.volume * globalVolume_;
    return {static_cast<float>(level * std::min(1.0, 1 - channel.pan)),
            static_cast<float>(level * std::min(1.0, 1 + channel.pan))};
}

void Mixer::retarget(Channel& channel) {
    channel.target = gainFor(channel);
    channel.step = {(channel.target.left - channel.gain.left) / kRampFrames,
                    (channel.target.right - channel.gain.right) / kRampFrames};
    channel.rampLeft = kRampFrames;
}

bool Mixer::mix(Channel& channel, std::span<StereoFrame> out) {
    const auto& frames = channel.sound->frames();
    for (std::size_t i = 0; i < out.size();) {
        if (channel.position == frames.size()) {
            if (channel.playsLeft > 0 && --channel.playsLeft == 0) return false;
            if (frames.empty()) return false;
            channel.position = 0;
        }
        const auto n = std::min(out.size() - i, frames.size() - channel.position);
        for (std::size_t k = 0; k < n; ++k, ++i, ++channel.position) {
            if (channel.rampLeft > 0) {
                const bool last = --channel.rampLeft == 0;
                advance(channel.gain.left, channel.step.left, channel.target.left, last);
                advance(channel.gain.right, channel.step.right, channel.target.right, last);
            }
            const StereoFrame& in = frames[channel.position];
            out[i].left += in.left * channel.gain.left;
            out[i].right += in.right * channel.gain.right;
        }
        if (channel.stopping && channel.rampLeft == 0) return false;
    }
    // A channel that has just played its last frame ends now rather than on the next call.
    return !(channel.position == frames.size() && channel.playsLeft == 1);
}
