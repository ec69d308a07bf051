#pragma once

#include "platform/sound/Signal.h"

#include <functional>

// A frequency that may move over time (seconds from the start of the signal).
using Sweep = std::function<double(double t)>;

enum class Pass { Low, Band, High };

// The signal through a state-variable filter whose frequency follows `hz`.
Signal filtered(const Signal& input, Pass pass, const Sweep& hz, double q = 0.707);
Signal filtered(const Signal& input, Pass pass, double hz, double q = 0.707);

// An exponential glide from `from` to `to` over `length` seconds, then holding `to`.
Sweep glide(double from, double to, double length, double start = 0);
