// Which records of a lab text a bench can build.
#include "labfile/LabLoadable.h"

#include <algorithm>
#include <set>

namespace {

// Why the bench cannot build the record, or empty when it can; `taken` holds the names of
// the records kept before it.
std::string whyNot(const LabRecord& record, const LabBench& bench,
                   const std::set<std::string>& taken) {
    if (taken.contains(record.name) || !bench.liveViewKind(record.name).empty())
        return "a view of that name is already on the bench";
    if (record.isContainer() && !bench.knowsContainerType(record.modelType))
        return "the container type \"" + record.modelType + "\" is unknown";
    return {};
}

void keepKnownContents(LabRecord& record, const LabBench& bench, LabText& lab) {
    std::erase_if(record.contents, [&](const LabMatter& m) {
        if (bench.knowsSubstance(m.name)) return false;
        lab.passedOver.push_back("contents of " + record.name + ": the substance \"" + m.name +
                                 "\" is unknown");
        return true;
    });
}

// Whether a tube end names a container of the lab or of the bench.
bool isContainer(const std::string& name, const std::set<std::string>& containers,
                 const LabBench& bench) {
    return containers.contains(name) || bench.liveViewKind(name) == "iDevice";
}

} // namespace

namespace LabTextFormat {

void keepLoadable(LabText& lab, const LabBench& bench) {
    std::set<std::string> taken, containers;
    std::erase_if(lab.records, [&](LabRecord& record) {
        const std::string why = whyNot(record, bench, taken);
        if (!why.empty()) {
            lab.passedOver.push_back("apparatus " + record.name + ": " + why);
            return true;
        }
        taken.insert(record.name);
        if (record.isContainer()) {
            containers.insert(record.name);
            keepKnownContents(record, bench, lab);
        }
        return false;
    });
    std::erase_if(lab.records, [&](const LabRecord& record) {
        if (!record.isTube()) return false;
        // Saved while its second end was still loose, as the bench writes such a tube: it
        // is left out, and the file is not damaged for it.
        if (record.tube1.empty() && record.tube2.empty()) return true;
        if (record.tube1.empty() || record.tube2.empty()) {
            lab.passedOver.push_back("tube " + record.name + ": it is not linked at both ends");
            return true;
        }
        if (record.tube1 != record.tube2 && isContainer(record.tube1, containers, bench) &&
            isContainer(record.tube2, containers, bench))
            return false;
        lab.passedOver.push_back("tube " + record.name +
                                 ": it names no pair of containers on the bench");
        return true;
    });
}

} // namespace LabTextFormat
