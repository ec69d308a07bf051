#pragma once

// The pixel-for-pixel picture helpers belong to the platform; views include them by this name
// as well.
#include "platform/gui/CrispBlit.h"
