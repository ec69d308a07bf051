/*
 * Turns mono signals into stereo frames and scales them to the wanted peak. The factories shape
 * the frames, and all of them end in the private constructor, which does the scaling, so the level
 * of the incoming signal does not matter, only its shape.
 */
#include "platform/sound/Sound.h"

#include <algorithm>
#include <cmath>

Sound Sound::mono(const Signal& signal, double peak) {
    std::vector<StereoFrame> frames(signal.size());
    std::transform(signal.begin(), signal.end(), frames.begin(), [](float s) {
        return StereoFrame{s, s};
    });
    return {std::move(frames), peak, false};
}

Sound Sound::oneShot(Signal signal, double seconds, double fadeOut, double peak) {
    constexpr double kFadeIn = 0.0005;
    // The cut comes before the fade, so that the fade-out lies on the final end of the sound.
    trim(signal, seconds);
    fadeEdges(signal, kFadeIn, fadeOut);
    return mono(signal, peak);
}

Sound Sound::loop(const Signal& mid, const Signal& side, double width, double peak) {
    const auto w = static_cast<float>(width);
    std::vector<StereoFrame> frames(std::min(mid.size(), side.size()));
    // With mid 0.5, side 0.2 and width 0.5 the left gets 0.6 and the right 0.4; their average is
    // still mid.
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = {mid[i] + w * side[i], mid[i] - w * side[i]};
    return {std::move(frames), peak, true};
}

Sound::Sound(std::vector<StereoFrame> frames, double peak, bool loops)
    : frames_(std::move(frames)), loops_(loops) {
    float largest = 0;
    for (const auto& f : frames_)
        largest = std::max({largest, std::abs(f.left), std::abs(f.right)});
    // Silence has no peak to scale by, and dividing by it would fill the frames with invalid
    // numbers.
    if (largest == 0) return;
    // One factor serves both sides, which keeps the balance between them: a largest sample of 0.5
    // and a peak of 0.8 give 1.6 for every frame.
    const auto scale = static_cast<float>(peak / largest);
    for (auto& f : frames_) f = {f.left * scale, f.right * scale};
}
