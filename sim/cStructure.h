#pragma once

#include "sim/Box.h"

#include <string>

// The model of a steel stand (kind "cStructure") or a tripod (kind "cTripod"): identity only.
class cStructure : public Box {
  public:
    cStructure(const std::string& kind, const std::string& type) {
        cKind = kind;
        cType = type;
    }
    void cExist() override {}
};
