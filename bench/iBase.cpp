/*
 * Holds what bench views share, chiefly a holder's two slots: linking fills one, unlinking or
 * forgetting the held view empties it.
 */
#include "bench/iBase.h"

#include "bench/iLab.h"
#include "sim/Box.h"

iBase::iBase(std::string name, iLab& lab, std::shared_ptr<Box> model)
    : DisplayObject(name), iName(std::move(name)), cDv(std::move(model)), iLabs(&lab) {
    if (cDv) iType = cDv->cType;
}

void iBase::iDelete(bool) {
    iLabs->iRemove(*this);
}

void iBase::iLinkTo(iBase& held, int slotKind) {
    const size_t slot = slotKind == 2 ? 1 : 0;
    iLinkBox[slot] = {&held, QPointF(held.x - x, held.y - y), this};
}

void iBase::iDisLink(iBase& held) {
    for (auto& slot : iLinkBox)
        if (slot.view == &held) slot = {};
}

bool iBase::iScanLink(const iBase* held, int slot) const {
    const auto& s = iLinkBox[static_cast<size_t>(slot)];
    // A slot held by the asking view itself counts as free.
    return s.view && s.view != held;
}

void iBase::iForget(iBase& gone) {
    if (iLink == &gone) iLink = nullptr;
    for (auto& slot : iLinkBox) {
        if (slot.view != &gone) continue;
        // Run before the slot is cleared, so an override of iDisLink still finds the view in it.
        iDisLink(gone);
        slot = {};
    }
}
