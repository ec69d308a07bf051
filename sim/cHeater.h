#pragma once

#include "sim/Box.h"

// The model of a heater: identity only; the heater view does the heating.
class cHeater : public Box {
  public:
    cHeater() {
        cKind = "cHeater";
        cType = "Heater";
    }
    void cExist() override {}
};
