// The panel's stored mixtures: the Store dialog's default name and storing a container's
// contents under the next "Chem" key, kept in the database's store.
#include "panel/iPan.h"

#include "bench/iBase.h"
#include "bench/iLab.h"
#include "db/cDb.h"
#include "platform/sound/SoundPlayer.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

namespace {

const cGroup::Stack* shownContents(const iBase& container) {
    const auto* device = dynamic_cast<const cDevice*>(container.cDv.get());
    return device && device->cMt ? &device->cMt->cG() : nullptr;
}

// A copy of what the container shows now, so that later changes in the container leave the
// stored mixture as it was.
std::vector<std::shared_ptr<cMatter>> snapshot(const iBase& container, cDomain& world) {
    std::vector<std::shared_ptr<cMatter>> copies;
    const cGroup::Stack* shown = shownContents(container);
    if (!shown) return copies;
    for (const auto& m : *shown)
        if (m && m->cLife && m->cMass > 0)
            if (auto copy = world.cCreatMatter(m->cName, m->cMass, m->cTemp))
                copies.push_back(copy);
    return copies;
}

} // namespace

std::string iPan::iGetName(const iBase& container) const {
    const cGroup::Stack* shown = shownContents(container);
    if (!shown || shown->empty()) return {};
    const auto& list = *shown;
    if (list.size() == 1) return list[0]->cName;
    std::string name, previous;
    int counted = 0;
    for (const auto& m : list) {
        const std::string& n = m->cName;
        if (n == "O2" || n == "H2O" || n == "N2") continue;
        if (n != previous) name += n;
        previous = n;
        ++counted;
        if (counted == 1) name += " ";
        if (counted == 2) break;
    }
    return name.empty() ? list[1]->cName : name;
}

void iPan::cAddM(const iBase& container, const std::string& name) {
    ++iChemnN;
    myLab.sound->play("Save");
    const std::string key = "Chem" + std::to_string(iChemnN);
    StoredMixture record;
    record.id = iChemnN;
    record.nm2 = key;
    record.mix = snapshot(container, *myLab.cDm);
    record.ctn = container.iType;
    record.mixn = "";
    myDb.MDb[key] = std::move(record);
    lastStored_ = key;
    doMAdd2(name);
}

void iPan::doMAdd2(const std::string& name) {
    auto it = myDb.MDb.find(lastStored_);
    if (name.empty() || it == myDb.MDb.end()) return;
    it->second.nm = name;
    myDb.cSaveMixture(lastStored_);
}
