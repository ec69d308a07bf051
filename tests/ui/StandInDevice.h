/*
 * Provides a light container view for tests, built from plain rectangles in place of the real
 * drawing. Once registered, it is what the bench creates for the kind "iDevice", and its
 * constructor builds the whole tree of named parts. A drag is handed to the stage, and a handler
 * for the touch's end finishes it, deleting the view if it was let go too high.
 */
#pragma once

#include "bench/iBase.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "platform/gui/Clip.h"
#include "platform/gui/Stage.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

#include <map>

// A rectangle with a name, as the container drawing's parts are.
class NamedBox : public DisplayObject {
  public:
    NamedBox(std::string name, QRectF box) : DisplayObject(std::move(name)), box_(box) {}
    QRectF ownBounds() const override { return box_; }

  private:
    QRectF box_;
};

// A container view with just the parts the choosers read: the drawing iD with its body
// Device_3 and preview PreSub (SubMuch with bac1 to bac3, SubSurface), the target area
// iHitObj2; it follows its first drag and ends it as a container does.
class StandInDevice : public iBase {
  public:
    StandInDevice(const std::string& name, iLab& lab, std::shared_ptr<Box> model)
        : iBase(name, lab, std::move(model)) {
        iGenr = "Container";
        static std::map<std::string, int> counters;
        static const std::map<std::string, std::string> names = {
            {"Beaker1", "Beaker(250mL)"}, {"Beaker2", "Beaker(100mL)"},
            {"Awl", "Erlenmeyer flask(250mL)"}, {"Watch", "Watch glass"}};
        // The counters are static and kept per type, so numbering runs on across tests in one
        // process: the first two Beaker1 views are "Beaker(250mL)1" and "Beaker(250mL)2". A type
        // without an entry in `names` keeps its own name.
        iUID = (names.count(iType) ? names.at(iType) : iType) + std::to_string(++counters[iType]);
        touchEnabled = false;
        auto drawing = std::make_shared<DisplayObject>("iD");
        drawing->addChild(std::make_shared<NamedBox>("Device_3", QRectF(-40, -125, 80, 125)));
        auto preview = std::make_shared<Clip>("PreSub", 5);
        auto much = std::make_shared<DisplayObject>("SubMuch");
        // Added out of number order, so code taking these parts by position instead of by name
        // would get bac3 first.
        much->addChild(std::make_shared<NamedBox>("bac3", QRectF(-35, -4, 70, 4)));
        much->addChild(std::make_shared<NamedBox>("bac1", QRectF(-35, -1, 70, 1)));
        much->addChild(std::make_shared<NamedBox>("bac2", QRectF(-35, -4, 70, 4)));
        preview->addChild(much);
        preview->addChild(std::make_shared<NamedBox>("SubSurface", QRectF(-35, -2, 70, 4)));
        preview->visible = false;
        drawing->addChild(preview);
        addChild(drawing);
        addChild(std::make_shared<NamedBox>("iHitObj2", QRectF(-45, -130, 90, 150)));
        find("iHitObj2")->touchEnabled = false;
    }

    int refreshed = 0;
    void iSubRefresh() override { ++refreshed; }
    void iDrag(int touchId) override {
        Stage* s = iLabs->stage();
        if (!s) return;
        s->startDrag(*this, false, {}, touchId);
        // The stage holds the handler and may outlive this view, so `self` is tested before `this`
        // is touched. Clearing iFirst makes the handler act once; later touches with the same id
        // pass it by.
        std::weak_ptr<DisplayObject> self = weak_from_this();
        s->on(TouchKind::End, [self, this, touchId](const TouchEvent& e) {
            if (self.expired() || !iFirst || e.id != touchId) return;
            iFirst = false;
            iLabs->stage()->stopDrag();
            if (iLabs->iPans) iLabs->iPans->iReset();
            // y grows downwards: letting go at 299 deletes the view, at 300 it stays. This comes
            // last because nothing may use the view afterwards.
            if (y < 300) iDelete(true);
        });
    }
    void iClear() override {
        // An absent model, or one that is not a cDevice, gives null here and nothing is cleared.
        if (auto* d = dynamic_cast<cDevice*>(cDv.get())) d->cClear();
    }
};

// The registration outlasts the test that made it, so fixtures wanting the real container must
// register that kind again.
inline void registerStandInDevice() {
    iLab::registerKind("iDevice", [](const std::string& name, iLab& lab, std::shared_ptr<Box> m) {
        return std::make_shared<StandInDevice>(name, lab, std::move(m));
    });
}
