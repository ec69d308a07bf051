/*
 * Turns a container and its contents into one JSON object, taking the layers from the stack
 * published at the end of the last step, so what is queued or moved since then does not show among
 * them.
 */
#include "sim/cDeviceFigures.h"

#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

nlohmann::json cDeviceFigures(const cDevice& d) {
    const cGroup& g = *d.cMt;
    nlohmann::json stack = nlohmann::json::array();
    for (const auto& m : g.cG())
        stack.push_back({{"key", m->cName},
                         {"state", m->cState},
                         {"mass", m->cMass},
                         {"temp", m->cTemp},
                         {"depth", m->cDepth},
                         {"vol", m->cVol}});
    return {{"type", d.cType},
            {"temp", d.cGetTemp()},
            {"pH", d.cGetpH()},
            {"totalVol", g.cTotalVol},
            {"totalMVol", g.cTotalMVol},
            {"totalLVol", g.cTotalLVol},
            {"exploded", g.cIsExp},
            {"lid", d.cLid},
            {"stack", stack}};
}
