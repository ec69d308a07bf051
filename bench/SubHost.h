#pragma once

#include <string>

class cDomain;
class cGroup;
class iSub;

// What a substance layer asks of the container that shows it.
class SubHost {
  public:
    virtual ~SubHost() = default;
    virtual cDomain& world() const = 0;
    virtual const cGroup& contents() const = 0;
    virtual double capacity() const = 0;    // mL
    virtual double insideDepth() const = 0; // stage units from the bottom inside to the rim
    virtual double bodyTilt() const = 0;    // degrees, 0 upright, negative tipped
    virtual bool isTestTube() const = 0;
    // A container-wide effect: "Glow", "E1", "E2", "Smoke" or "" to stop.
    virtual void doEffect(const iSub* layer, const std::string& effect) = 0;
    // The layer of that serial has left.
    virtual void iRemove(const std::string& serial) = 0;
};
