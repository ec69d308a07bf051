/*
 * Keeps the world's boxes and matters and steps the boxes once a frame in the order they were
 * registered. A new matter gets the next serial and goes into cCore, while a new box gets its name
 * and goes into cBox. Contents that drop a matter call back into cRemove, so the matter registry
 * has to outlive the boxes. Tables must be attached before matters can be made.
 */
#include "sim/cDomain.h"

#include "db/cDb.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cHeater.h"
#include "sim/cMatter.h"
#include "sim/cStructure.h"
#include "sim/cTube.h"

void BoxRegistry::put(const std::string& name, std::shared_ptr<Box> box) {
    // A reused name empties the old slot and takes a new one at the end, so the replacement steps
    // last.
    if (auto it = index_.find(name); it != index_.end()) order_[it->second].second.reset();
    index_[name] = order_.size();
    order_.emplace_back(name, std::move(box));
}

void BoxRegistry::remove(const std::string& name) {
    // The slot stays, empty, because erasing it would shift the positions index_ holds and upset a
    // running forEachLive.
    if (auto it = index_.find(name); it != index_.end()) order_[it->second].second.reset();
}

std::shared_ptr<Box> BoxRegistry::find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : order_[it->second].second;
}

void BoxRegistry::clear() {
    order_.clear();
    index_.clear();
}

cDomain::cDomain() = default;

cDomain::~cDomain() {
    // Boxes first: contents hand their matters back to the matter registry as they go.
    cBox.clear();
    cCore.clear();
}

std::shared_ptr<cMatter> cDomain::cCreatMatter(const std::string& key, double mass, double temp) {
    if (!cDbs || !cDbs->isPlainSubstance(key)) return nullptr;
    auto matter = std::make_shared<cMatter>(key, mass, temp, *this);
    // The registry name contains the serial, so this comes before registryKey is read; the first
    // matter gets 0.
    matter->cSign = std::to_string(cCoreN);
    cCore[matter->registryKey()] = matter;
    ++cCoreN;
    return matter;
}

std::shared_ptr<Box> cDomain::cCreate(const std::string& name, const std::string& kind,
                                      const std::shared_ptr<cGroup>& contents,
                                      const std::string& type) {
    std::shared_ptr<Box> box;
    if (kind == "cGroup") box = std::make_shared<cGroup>(*this);
    else if (kind == "cDevice" && contents)
        box = std::make_shared<cDevice>(contents, type, *this);
    else if (kind == "cHeater")
        box = std::make_shared<cHeater>();
    else if (kind == "cTube")
        box = std::make_shared<cTube>();
    else if (kind == "cStructure")
        box = std::make_shared<cStructure>(kind, "SteelStand");
    else if (kind == "cTripod")
        box = std::make_shared<cStructure>(kind, "Tripod");
    // An unknown kind, or a device without contents, ends here with nothing registered.
    if (!box) return nullptr;
    box->cName = name;
    cBox.put(name, box);
    return box;
}

std::shared_ptr<cGroup> cDomain::cCreateGroup(const std::string& name) {
    return std::static_pointer_cast<cGroup>(cCreate(name, "cGroup"));
}

std::shared_ptr<cDevice> cDomain::cCreateDevice(const std::string& name,
                                                const std::shared_ptr<cGroup>& contents,
                                                const std::string& type) {
    return std::static_pointer_cast<cDevice>(cCreate(name, "cDevice", contents, type));
}

void cDomain::cRemove(const std::string& matterName) {
    auto it = cCore.find(matterName);
    if (it == cCore.end()) return;
    // Holding the pointer here keeps the matter alive past the erase, so its flag can still be
    // cleared.
    auto matter = std::move(it->second);
    cCore.erase(it);
    if (matter) matter->cLife = false;
}

void cDomain::cRemove2(const std::string& boxName) {
    // Other holders may keep the box after its slot is emptied; the cleared flag tells them it is
    // dead, and contents then skip their step.
    if (auto box = cBox.find(boxName)) box->cLife = false;
    cBox.remove(boxName);
}

void cDomain::cExist() {
    // A box registered during this pass lands at the end and is still stepped in it.
    cBox.forEachLive([](Box& box) { box.cExist(); });
}

double cDomain::cData(const cDevice& device, const std::string& field) const {
    return cDbs ? cDbs->apparatusField(device.cType, field) : 0;
}

void cDomain::cNoteFml(const std::string& reactionId, const std::string& viewId) {
    cFmlBoxId = reactionId;
    cFmlBoxIdD = viewId;
    // The mailbox is filled first, so the listener already finds this note there.
    if (cNoteListener) cNoteListener(reactionId, viewId);
}

MatterAmount cDomain::amountOf(const cMatter& matter) const {
    return {matter.cName, matter.cMass, matter.cTemp};
}
