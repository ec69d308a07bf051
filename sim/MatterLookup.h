#pragma once

#include "sim/cReaction.h"

#include <optional>

class cDb;
class cMatter;
struct Substance;

// How a matter reads its substance row and asks the reaction table about itself: the tables
// speak of keys, states and temperatures, these of matters.

// Loads a matter's constants (pass 1) or its state-dependent density and colour (pass 2);
// false, and the matter untouched, when its name has no row.
bool cRead(const cDb& db, cMatter& matter, int pass);
// Pass 2 of cRead for a matter whose row is known.
bool readState(cMatter& matter, const Substance& row);
// The reaction the matters (second none for a one-substance reaction) undergo in this step,
// if any; variant 1 asks for the second variant of their row.
std::optional<cReaction> cTry(const cDb& db, cMatter& first, cMatter* second, int variant = 0);
