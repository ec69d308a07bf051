#pragma once

#include "labfile/LabText.h"

#include <functional>
#include <string>

// What a bench knows and holds, to tell which records of a read lab text it can build.
struct LabBench {
    std::function<bool(const std::string&)> knowsSubstance;     // a plain substance key
    std::function<bool(const std::string&)> knowsContainerType; // a container type of the tables
    // The view kind of the live view of that name on the bench; empty when there is none.
    std::function<std::string(const std::string&)> liveViewKind;
};

namespace LabTextFormat {

// Passes over the records and contents entries of `lab` that `bench` cannot build, naming
// each in `passedOver`: a name already taken, an unknown container type or substance, a tube
// that does not link two different containers.
void keepLoadable(LabText& lab, const LabBench& bench);

} // namespace LabTextFormat
