#pragma once

#include "platform/sound/Signal.h"

#include <functional>

// Pitched components added into a signal; times are in seconds from its start, and the
// signal grows when a component runs past its end.

// A struck resonance (glass, metal): a sine dying away with time constant `decay`.
void addRing(Signal& signal, double start, double hz, double amplitude, double decay,
             double phase = 0);

// A sine sliding exponentially from `fromHz` to `toHz` over `length`, its level following
// shape(progress), progress running from 0 to 1.
void addGlide(Signal& signal, double start, double length, double fromHz, double toHz,
              double amplitude, const std::function<double(double)>& shape);

// A bell-like note: harmonic partials and a faint inharmonic one, the higher dying sooner.
void addBell(Signal& signal, double start, double hz, double amplitude, double decay);
