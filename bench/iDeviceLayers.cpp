// The container view's contents: the layout of the substance layers, the explosion and the
// container-wide effects with their flame loops.
#include "bench/ActionType.h"
#include "bench/ContentsLayer.h"
#include "bench/EffectClip.h"
#include "bench/ExplosionClip.h"
#include "bench/PourStream.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "bench/iReport.h"
#include "bench/iSub.h"
#include "platform/gui/SvgArt.h"
#include "platform/sound/SoundPlayer.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

void iDevice::iSubRefresh() {
    for (auto& [serial, sub] : iBox)
        if (sub && sub->iLife) sub->iRefresh();
}

void iDevice::iScanSub() {
    leaving_.clear();
    iHasWater = false;
    const auto stack = device->cMt->cStackShow;
    // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot read the reverse view
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const auto& record = *it;
        const std::string& serial = record->cSignReturn();
        auto found = iBox.find(serial);
        if (found == iBox.end()) {
            auto sub = std::make_shared<iSub>(record, *this);
            iBox[serial] = sub;
            iCtn->addChildAt(sub, static_cast<size_t>(iNumber));
            continue;
        }
        // A copy: a layer that ends its life while it refreshes empties its entry.
        const std::shared_ptr<iSub> sub = found->second;
        if (!sub) continue; // removed once, never shown again
        const auto& kids = iCtn->children();
        const auto at = static_cast<size_t>(iNumber);
        if (at >= kids.size() || kids[at] != sub) iCtn->addChildAt(sub, at);
        sub->y = -iHt;
        const bool stirred = record->cIsMix;
        if (record->isWater()) {
            iHasWater = true;
            iWater = sub->y;
        }
        if (record->cState == 4 && !stirred) sub->y = iWater;
        sub->iRefresh();
        if (record->cState != 4 || stirred) iHt += sub->iGetHt(2);
        ++iNumber;
    }
    // A solution sinks below its water in the stack; it is drawn over the water band, at
    // the place the water has in this layout.
    for (const auto& record : stack) {
        auto found = iBox.find(record->cSignReturn());
        if (found == iBox.end() || !found->second || record->cState != 4 || record->cIsMix)
            continue;
        found->second->y = iWater;
        iCtn->moveToTop(found->second);
    }
    for (auto& [serial, sub] : iBox)
        if (sub) sub->iSweep();
    if (!iHasWater) iWater = 0;
}

void iDevice::iSweep() {
    for (auto& [serial, sub] : iBox)
        if (sub) sub->iSweep();
}

void iDevice::iRemove(const std::string& serial) {
    auto it = iBox.find(serial);
    if (it == iBox.end() || !it->second) return;
    leaving_.push_back(it->second); // the layer may still be running
    iCtn->removeChild(it->second);
    it->second.reset();
}

void iDevice::iProgExp() {
    cGroup& g = *device->cMt;
    if (g.cIsExp && world().sExp) {
        iLife = false;
        iIsExp = true;
        iLabs->myReport->NewAction(ActionType::EXPLODE, iUID);
        g.cStopMix();
        if (iLabs->iPans) iLabs->iPans->iStopByExp();
        closeAmountReadout();
        iExp->visible = true;
        iExp->gotoAndPlay(g.cIsGExp ? ExplosionClip::kGas : ExplosionClip::kNormal);
        label->visible = false;
        iD->visible = false;
        iShadow->visible = false;
        movLeak->visible = false;
        stopFlame();
        stopPourSound();
        if (iLink) {
            iLink->iDisLink(*this);
            iLink = nullptr;
        }
        iLabs->cancelAll();
        if (iLabs->iPans) iLabs->iPans->doExp(*this);
        return;
    }
    if (g.cIsDet) {
        doEffect(nullptr, "Det");
        g.cIsDet = false;
    } else if (g.cIsLDet) {
        doEffect(nullptr, "LDet");
        g.cIsLDet = false;
    }
}

void iDevice::doEffect(const iSub* layer, const std::string& effect) {
    // A layer stops only the effect it asked for: water that is not steaming leaves the
    // glow of a substance burning under it alone.
    if (effect.empty() && layer && layer->iName != effectOwner_) return;
    const std::string before = iEffect;
    applyEffect(layer, effect);
    if (iEffect != before) effectOwner_ = layer ? layer->iName : std::string();
}

void iDevice::applyEffect(const iSub* layer, const std::string& effect) {
    EffectClip& clip = *iEffectClip;
    const cMatter* record = layer ? layer->cM.get() : nullptr;
    if (effect == "E1" || effect == "E2") {
        if (iEffect == effect) return;
        clip.gotoAndPlay(effect);
        iEffect = effect;
        startFlame("inmFlame2");
    } else if (effect == "Glow") {
        if (iEffect == "Glow") return;
        clip.gotoAndPlay("Glow");
        if (record) {
            clip.color = QColor::fromRgb(static_cast<QRgb>(record->cIgnCol));
            clip.alpha = record->cIgnAlp > 0 && record->cIgnAlp < 1 ? record->cIgnAlp : 1;
        }
        iEffect = "Glow";
        startFlame("inmFlame");
    } else if (effect == "Det" || effect == "LDet") {
        if (iEffect == effect || !clip.idle()) return;
        clip.gotoAndPlay(effect);
        iEffect = effect;
    } else if (effect == "Smoke") {
        const bool burning = iEffect == "Glow" || iEffect == "E1" || iEffect == "E2";
        const double strength = std::min(1.0, 4 * (record ? record->cEva : 0.25));
        // Steam that rises faintly, from water warming slowly, grows as the water comes to
        // the boil.
        if (iEffect == "Smoke") clip.alpha = std::max(clip.alpha, strength);
        if (burning || iEffect == "Smoke" || !clip.idle()) return;
        clip.gotoAndPlay("Smoke");
        clip.color = QColor(255, 255, 255);
        clip.alpha = strength;
        iEffect = "Smoke";
        stopFlame();
    } else if (effect.empty()) {
        if (iEffect == "Glow") {
            clip.gotoAndPlay(32);
            stopFlame();
        } else if (iEffect == "Smoke") {
            clip.gotoAndPlay(122);
        } else if (iEffect == "E1") {
            clip.gotoAndPlay(225);
            stopFlame();
        } else if (iEffect == "E2") {
            clip.gotoAndPlay(276);
            stopFlame();
        }
        iEffect.clear();
    }
}

void iDevice::startFlame(const char* key) {
    stopFlame();
    mFlameStream = iLabs->playLoop(key, 9999, iValue, iValueX);
}

void iDevice::stopFlame() {
    if (mFlameStream >= 0) iLabs->sound->stop(mFlameStream);
    mFlameStream = -1;
}
