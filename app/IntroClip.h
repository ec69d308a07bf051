#pragma once

#include "platform/gui/Clip.h"

// The intro: the emblem rises and glows, the name appears, and all fades to the bench.
std::shared_ptr<Clip> makeIntro(int totalFrames);

// The black veil over the first frames of the built app; it clears and removes itself.
std::shared_ptr<Clip> makeFadeIn();

// The rounded screen corners drawn over everything.
std::shared_ptr<DisplayObject> makeMaskCorner();
