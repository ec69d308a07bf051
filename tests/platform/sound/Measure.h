#pragma once

#include "platform/sound/Sound.h"

#include <span>
#include <vector>

// Measurements of rendered audio, for checking that sounds have the character they should.
namespace measure {

std::vector<float> left(const Sound& sound);
std::vector<float> right(const Sound& sound);
// A stretch of samples, by time in seconds (clipped to the signal).
std::span<const float> between(std::span<const float> samples, double from, double to);

double peak(std::span<const float> samples);
double rms(std::span<const float> samples);
// The largest step between neighbouring samples.
double largestStep(std::span<const float> samples);
// The size of step (order 1) or kink (order 2: the change of step) that only one sample in
// a thousand exceeds.
double rareStep(std::span<const float> samples, int order);

// The power-weighted mean frequency, in Hz.
double centroid(std::span<const float> samples);
// Geometric over arithmetic mean of the power spectrum between 100 Hz and 16 kHz: near 0
// for a few clear tones, towards 1 for a flat hiss.
double flatness(std::span<const float> samples);
// The share of the power below `hz`.
double powerBelow(std::span<const float> samples, double hz);
// How much the level wanders: the spread of 20 ms RMS levels over their mean.
double levelVariation(std::span<const float> samples);

} // namespace measure
