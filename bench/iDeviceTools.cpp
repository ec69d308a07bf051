/*
 * Applies the hand flame or the freezer to a container for one frame by heating its contents,
 * depth by depth, toward a temperature set by the world. The flame needs oxygen and some contents,
 * or the panel is told to stop it; the gases present then decide whether it blasts or grows
 * stronger.
 */
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

namespace {

constexpr int kGas = 3;
constexpr int kNitrogenAtmosphere = 2; // the protective atmosphere: open dishes get no air

bool isOxygen(const cMatter& m) {
    return m.cState == kGas && m.cName == "O2";
}

// What the gases under the flame do: the first gas that is not oxygen decides; oxygen alone
// makes the flame stronger, no gas at all leaves it plain.
enum class GasFlame { Plain, Blast, Stronger };

// O2 followed by H2 gives Blast; CO2 followed by H2 gives Plain, since the search ends at the
// first other gas.
GasFlame gasFlame(const cGroup::Stack& stack) {
    bool oxygen = false;
    for (const auto& m : stack) {
        if (!m || m->cState != kGas) continue;
        if (!isOxygen(*m)) return m->cName == "H2" ? GasFlame::Blast : GasFlame::Plain;
        oxygen = true;
    }
    return oxygen ? GasFlame::Stronger : GasFlame::Plain;
}

} // namespace

void iDevice::iDoIgn(bool on) {
    if (!on) return;
    cGroup& contents = *device->cMt;
    const cGroup::Stack& stack = contents.cG();
    const bool openDish =
        (iType == "Bowl" || iType == "Watch") && world().sAtmN != kNitrogenAtmosphere;
    const bool hasOxygen = openDish || std::any_of(stack.begin(), stack.end(),
                                                   [](const auto& m) { return m && isOxygen(*m); });
    iPanLink* panel = iLabs->iPans;
    // An open dish needs no O2 record, but an empty one still stops the flame.
    if (!hasOxygen || stack.empty()) {
        if (panel) panel->iStopIgn();
        return;
    }
    if (panel) panel->iRelightIgn();
    for (int depth = 0; depth <= contents.cGetMaxDepth(); ++depth)
        contents.cHeat(world().sIgnTemp, depth);
    // After its one blast a container is still heated, but the flame no longer changes.
    if (iBlasted || !panel) return;
    switch (gasFlame(stack)) {
    case GasFlame::Blast:
        panel->iBlastIgn();
        iBlasted = true;
        break;
    case GasFlame::Stronger:
        panel->iMoreIgn();
        break;
    case GasFlame::Plain:
        break;
    }
}

void iDevice::iDoFrz(bool on) {
    if (!on) return;
    cGroup& contents = *device->cMt;
    const int records = static_cast<int>(contents.cG().size());
    for (int depth = 0; depth < records; ++depth) contents.cHeat(world().sFrzTemp, depth);
}
