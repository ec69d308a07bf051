#pragma once

#include "platform/sound/Sound.h"

// How each of the application's sounds is synthesised. Each recipe uses its own fixed seed,
// so a sound comes out the same on every start.
namespace recipes {

// Pouring and dripping.
Sound liquidStream(); // loop
Sound grainStream();  // loop
Sound drip();
Sound solidPouredIn();
Sound liquidPouredIn();

// Objects set down, clamps and strikers.
Sound glassSetDown();
Sound heavySetDown();
Sound clampClick();
Sound flintStrike();

// Burners, flames, spray and frost.
Sound burnerLighting();
Sound glowLoop(); // loop
Sound roarLoop(); // loop
Sound sprayHiss();
Sound icyCrackle();

// Removing, sweeping and interface cues.
Sound removeSwoosh();
Sound brushSweep();
Sound resetChime();
Sound discoveryChime();
Sound storeBlip();

} // namespace recipes
