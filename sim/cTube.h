#pragma once

#include "sim/Box.h"

// The model of a glass tube: identity only; the linked containers pass the gas.
class cTube : public Box {
  public:
    cTube() {
        cKind = "cTube";
        cType = "Tube";
    }
    void cExist() override {}
};
