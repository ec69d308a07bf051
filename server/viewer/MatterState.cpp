#include "server/viewer/MatterState.h"

#include "db/cDb.h"

#include <algorithm>

namespace {

// A new matter exactly at its melting or boiling point takes the lower state.
int stateAtTemperature(const Substance& substance, double temp) {
    if (substance.isMixture) return 0;
    if (const int state = substance.stateAt(temp); state != 0) return state;
    if (temp == substance.mp) return 1;
    if (temp == substance.bp) return 2;
    return 0;
}

} // namespace

int matterState(const LabMatter& matter, const LabRecord& container, const cDb& tables) {
    const auto row = tables.SDb.find(matter.name);
    if (row == tables.SDb.end()) return 0;
    const int state = stateAtTemperature(row->second, matter.temp);
    if (row->second.isWater || !(row->second.solu > 0)) return state;
    // What the water of a container holds dissolved shares the water's layer; what cannot
    // dissolve, sodium or the air of a stirred beaker, only lies there.
    const auto sharesWaterLayer = [&](const LabMatter& other) {
        const auto otherRow = tables.SDb.find(other.name);
        return other.depth == matter.depth && otherRow != tables.SDb.end() &&
               otherRow->second.isWater && stateAtTemperature(otherRow->second, other.temp) == 2;
    };
    const auto& all = container.contents;
    return std::any_of(all.begin(), all.end(), sharesWaterLayer) ? 4 : state;
}

std::string stateName(int state) {
    switch (state) {
    case 1:
        return "solid";
    case 2:
        return "liquid";
    case 3:
        return "gas";
    case 4:
        return "dissolved";
    default:
        return "—";
    }
}
