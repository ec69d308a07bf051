#pragma once

#include "labfile/LabText.h"

#include <string>

class cDb;

// The state code of a matter of a shared lab (1 solid, 2 liquid, 3 gas, 4 dissolved in
// water, 0 not known), as the simulation gives it when the lab is opened.
int matterState(const LabMatter& matter, const LabRecord& container, const cDb& tables);
// The state's word: "solid", "liquid", "gas", "dissolved" or "—".
std::string stateName(int state);
