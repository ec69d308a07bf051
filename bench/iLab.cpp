/*
 * Keeps the bench's views in iBox_, with index_ mapping each name to a position there. A view
 * enters through iCreate, is stepped by iProg, and leaves in two stages: iRemove takes it off the
 * display and marks it dead, then dropDead clears the raw pointers to it and releases it at the
 * end of the step. Hit tests walk iBox_ in creation order, so the oldest qualifying view wins.
 * Drawing order is separate and is set by iSortDepth.
 */
#include "bench/iLab.h"

#include "bench/ActionType.h"
#include "bench/iBase.h"
#include "bench/iControl.h"
#include "bench/iDevice.h"
#include "bench/iFml.h"
#include "bench/iHeater.h"
#include "bench/iPanLink.h"
#include "bench/iReport.h"
#include "bench/iStructure.h"
#include "bench/iTripod.h"
#include "bench/iTube.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "platform/sound/SoundPlayer.h"
#include "sim/Box.h"
#include "sim/cDomain.h"

#include <algorithm>
#include <cmath>

namespace {

// A static inside a function exists from its first use, so kinds can be registered whatever the
// order in which other statics are set up.
std::map<std::string, iLab::ViewFactory>& factories() {
    static std::map<std::string, iLab::ViewFactory> byKind;
    return byKind;
}

constexpr int kDeskLooks = 4;
constexpr int kResetFrames = 24;

// The desk picture of the desk clip's current look, shifted by the tilt.
class DeskPicture : public DisplayObject {
  public:
    // Keeps a reference to the desk clip, which must outlive the picture; as the picture's parent
    // it holds the picture.
    explicit DeskPicture(const Clip& desk) : DisplayObject("Bmp"), desk_(desk) {
        touchEnabled = false;
    }
    void paint(QPainter& p) const override {
        SvgArt::draw(p, "desk", QString("deskLook%1").arg(desk_.currentFrame()));
    }
    // Larger than the 1024 x 768 stage by 38 units on the left and right and 26 at the top and
    // bottom. The tilt shifts the picture by 30 and 20 units per g, so at 1 g no edge shows.
    QRectF ownBounds() const override { return QRectF(-550, -410, 1100, 820); }

  private:
    const Clip& desk_;
};

// The desk surface, from the back edge to the front: what a click on the desk hits.
class DeskSurface : public DisplayObject {
  public:
    DeskSurface() : DisplayObject("hitObj") {}
    QRectF ownBounds() const override {
        // The desk clip sits at y 384 on the stage, so stage heights are turned into its own units
        // by subtracting 384.
        return QRectF(-512, DepthLook::kBackEdge - 384, 1024,
                      DepthLook::kFrontEdge - DepthLook::kBackEdge);
    }
};

// The clear-all animation: a band of light sweeping over the desk from frame 2.
std::shared_ptr<Clip> resetSweep() {
    auto clip = std::make_shared<Clip>("iReset", kResetFrames);
    clip->touchEnabled = false;
    clip->setPainter(
        [](QPainter& p, int frame) {
            if (frame < 2) return;
            // Runs from 0 at frame 2 to 1 at the last frame, taking the band's centre from -620 to
            // 620, beyond both sides of the desk.
            const double t = (frame - 2.0) / (kResetFrames - 2);
            const double cx = -620 + t * 1240;
            QLinearGradient band(cx - 120, 0, cx + 120, 0);
            band.setColorAt(0, QColor(255, 255, 255, 0));
            band.setColorAt(0.5, QColor(180, 240, 235, 90));
            band.setColorAt(1, QColor(255, 255, 255, 0));
            p.fillRect(QRectF(cx - 120, DepthLook::kBackEdge - 384, 240, 494), band);
        },
        QRectF(-512, -384, 1024, 768));
    // The script holds a raw pointer because a shared one would make the clip own itself and never
    // be freed. Frame 1 paints nothing, so the sweep rests there unseen.
    clip->setScript(kResetFrames, [raw = clip.get()] { raw->gotoAndStop(1); });
    return clip;
}

} // namespace

iLab::iLab(cDomain& world, cDb& database, SoundPlayer& player)
    : DisplayObject("myLab"), cDm(&world), db(&database), sound(&player) {
    // A factory already registered for this kind is kept.
    if (!factories().contains("iDevice")) iDevice::registerKind();
    iHeater::registerKinds();
    iStructure::registerKind();
    iTripod::registerKind();
    iTube::registerKind();
    buildDesk();
    iDeviceBox = std::make_shared<DisplayObject>("iDeviceBox");
    iDeviceBox->touchEnabled = false;
    iCtrl = std::make_shared<iControl>();
    // Made before the formula strip, whose constructor takes a reference to the report.
    myReport = std::make_unique<iReport>(LabConditions{world.sTemp, world.sAtmN, world.cSpeed});
    iFmls = std::make_shared<iFml>(database, *myReport);
    iFmls->x = 512;
    iFmls->y = 220;
    addChild(iDsk);
    addChild(iDeviceBox);
    addChild(iCtrl);
    addChild(iFmls);
    iCtrl->visible = false;
    iDsk->child("hitObj")->on(TouchKind::Click, [this](const TouchEvent&) { cancelAll2(); });
    mSd = {{"inmLeak", "mLeak"},     {"inmSLeak", "mSLeak"},           {"inmTap", "mDrip"},
           {"inmDrop", "mDrop"},     {"inmDropHeater", "mDropHeater"}, {"inmIgn", "mIgn"},
           {"inmIr", "mIr"},         {"inmPreIgn", "mPreIgn"},         {"inmFrz", "mFrz"},
           {"inmFreeze", "mFreeze"}, {"inmFlame", "mFlame"},           {"inmFlame2", "mFlame2"},
           {"inmDelete", "mDelete"}, {"inmClear", "mClear"},           {"inmReset", "mReset"},
           {"inmAch", "mAch"}};
}

// Defined here because iReport is only declared in the header, and the unique_ptr needs the full
// type to delete it.
iLab::~iLab() = default;

void iLab::buildDesk() {
    iDsk = std::make_shared<Clip>("iDsk", kDeskLooks);
    iDsk->x = 512;
    iDsk->y = 384;
    iDsk->gotoAndStop(1);
    iDsk->addChild(std::make_shared<DeskPicture>(*iDsk));
    iDsk->addChild(std::make_shared<DeskSurface>());
    iDsk->addChild(resetSweep());
}

// A second registration of the same kind replaces the first.
void iLab::registerKind(const std::string& kind, ViewFactory factory) {
    factories()[kind] = std::move(factory);
}

bool iLab::hasKind(const std::string& kind) {
    return factories().contains(kind);
}

// May return a view that is no longer alive, since the index is rebuilt only in dropDead; callers
// that care must check iLife.
iBase* iLab::view(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : iBox_[it->second].get();
}

// An unknown key plays nothing.
void iLab::playSound(const std::string& key, double volume, double pan) {
    auto it = mSd.find(key);
    if (it != mSd.end()) sound->play(it->second, 0, volume, pan);
}

int iLab::playLoop(const std::string& key, int loops, double volume, double pan) {
    auto it = mSd.find(key);
    return it == mSd.end() ? -1 : sound->play(it->second, loops, volume, pan);
}

void iLab::iProg() {
    // The copy also keeps each view in existence through the loop. A view created during it is
    // first stepped in the next frame, and one removed during it may still be stepped, so each
    // iProg has to cope with a cleared iLife.
    const auto views = iBox_; // a step may create or remove views
    for (const auto& v : views) v->iProg();
    dropDead();
    iFmlShow();
    if (++iStoreTime > 30) {
        if (iStore) iStore();
        iStoreTime = 0;
    }
}

// Returns null when the kind is unknown or its factory makes nothing. The bench owns the view; the
// returned pointer is good only until dropDead releases it.
iBase* iLab::iCreate(const std::string& name, const std::string& kind, std::shared_ptr<Box> model) {
    auto factory = factories().find(kind);
    if (factory == factories().end()) return nullptr;
    auto v = factory->second(name, *this, std::move(model));
    if (!v) return nullptr;
    v->iKind = kind;
    // An older view of the same name is marked dead, and the name then leads to the new one.
    if (auto old = index_.find(name); old != index_.end()) iBox_[old->second]->iLife = false;
    index_[name] = iBox_.size();
    iBox_.push_back(v);
    iDeviceBox->addChild(v);
    return v.get();
}

// The view stays in iBox_, so the reference remains valid for the caller after this returns. The
// apparatus count is not touched here; iHolder::iDelete, for one, lowers it itself.
void iLab::iRemove(iBase& view) {
    cancelAll();
    view.removeFromParent();
    view.iLife = false;
    if (view.cDv) view.cDv->cLife = false;
}

// A view goes only when it is both dead and off the display. The local list shares ownership, so
// the views still exist while forget compares and clears the pointers to them.
void iLab::dropDead() {
    std::vector<std::shared_ptr<iBase>> dead;
    for (const auto& v : iBox_)
        if (!v->iLife && !v->parent()) dead.push_back(v);
    if (dead.empty()) return;
    for (const auto& gone : dead) forget(*gone);
    std::erase_if(iBox_, [&dead](const auto& v) {
        return std::find(dead.begin(), dead.end(), v) != dead.end();
    });
    // Erasing shifts the later positions: with entry 1 of four gone, entries 2 and 3 become 1 and
    // 2, so the whole index is rebuilt.
    index_.clear();
    for (size_t i = 0; i < iBox_.size(); ++i) index_[iBox_[i]->iName] = i;
}

void iLab::forget(iBase& gone) {
    for (const auto& v : iBox_)
        if (v.get() != &gone) v->iForget(gone);
    if (iSelect_ == &gone) iSelected(nullptr);
    // Covers a popup set to a view other than the selected one; iSelected has already reset it
    // otherwise.
    if (iCtrl->iDv == &gone) iCtrl->iSet(nullptr);
    if (iDoLink1 == &gone) iDoLink1 = nullptr;
    if (iDoLink2 == &gone) iDoLink2 = nullptr;
    // Losing the tube ends the linking, while losing one of its containers clears only that end.
    if (iTheLink == &gone) {
        iTheLink = nullptr;
        iDoLink = 0;
    }
    if (iPans) iPans->iForget(gone);
}

void iLab::iDvNumSet(int n) {
    iDvNum += n;
    if (iPans) iPans->setRefreshVisible(iDvNum != 0);
}

void iLab::iSelected(iBase* view) {
    iSelect_ = view;
    iCtrl->iSet(view);
}

// Switching a mode off leaves the other as it is; only switching one on clears the other.
void iLab::iIgn(bool on) {
    iIsIgn_ = on;
    if (on) iIsFrz_ = false;
}

void iLab::iFrz(bool on) {
    iIsFrz_ = on;
    if (on) iIsIgn_ = false;
}

void iLab::iLink(iBase& holder, iBase& held, int slotKind) {
    holder.iLinkTo(held, slotKind);
    held.iLink = &holder;
    myReport->NewAction(ActionType::PUT, holder.iUID, held.iUID);
    // A heater under a tripod does not count as linked, although its iLink does point to the
    // tripod.
    held.iIsLink = !(holder.isTripod() && held.isHeater());
    holder.iIsLink = true;
    iSortDepth();
}

void iLab::iInitLink() {
    if (iTheLink && iDoLink1) iTheLink->iLinkTo1(*iDoLink1);
}

// Does nothing without both a tube and a second container. The report gets an empty name for the
// first end if that container has gone meanwhile.
void iLab::iCreateLink() {
    if (!iTheLink || !iDoLink2) return;
    iTheLink->iLinkTo2(*iDoLink2);
    myReport->NewAction(ActionType::LINKTUBE, iDoLink1 ? iDoLink1->iUID : std::string{},
                        iDoLink2->iUID);
}

template <typename Test> iBase* iLab::firstLive(Test test) const {
    for (const auto& v : iBox_)
        if (v->iLife && test(*v)) return v.get();
    return nullptr;
}

namespace {

// An area that is absent or not shown is never hit. areasOverlap makes no such check for being
// shown.
bool areaContains(const iBase& v, const char* area, QPointF at) {
    const DisplayObject* a = v.area(area);
    return a && a->isShown() && a->hitTestPoint(at);
}

bool areasOverlap(const iBase& a, const char* areaA, const iBase& b, const char* areaB) {
    const DisplayObject* x = a.area(areaA);
    const DisplayObject* y = b.area(areaB);
    return x && y && x->hitTestObject(*y);
}

// Where a dragged view meeting holder w lands: nothing when they do not meet (or w holds
// nothing); when they meet, the part of w it lands on, or nullptr when w refuses it.
std::optional<DisplayObject*> landingOn(iBase& w, const iBase& v) {
    if (!w.isHolder()) return std::nullopt;
    // The base is tried before the upper place, so a view touching both is judged by the base
    // alone. A tripod refuses any view there.
    if (areasOverlap(w, "iHitObj2", v, "iHitObj")) {
        if (w.iScanLink(&v, 0) || w.isTripod()) return nullptr;
        return &w;
    }
    if (areasOverlap(w, "iSr", v, "iHitObj")) {
        if (w.iScanLink(&v, 1)) return nullptr;
        if (w.isTripod() && (v.iType == "Funnel" || v.iType == "TT")) return nullptr;
        return w.area("iSr");
    }
    return std::nullopt;
}

} // namespace

// Containers are hit by the dragged view's position, a single point, but holders by overlapping
// areas. A container that is not hit lets the search go on, whereas a holder that refuses ends it
// with null.
DisplayObject* iLab::iHitDev(const iBase& v) const {
    for (const auto& entry : iBox_) {
        iBase& w = *entry;
        if (!w.iLife || &w == &v) continue;
        if (w.isContainer()) {
            if (areaContains(w, "iHitObj2", QPointF(v.x, v.y)) && !w.iIsLid && !v.iIsTube)
                return &w;
            continue;
        }
        // The first holder that meets it decides, also when it refuses.
        if (const auto part = landingOn(w, v)) return *part;
    }
    return nullptr;
}

DisplayObject* iLab::iHitHolder(const iBase& v) const {
    for (const auto& entry : iBox_) {
        iBase& w = *entry;
        if (!w.iLife || &w == &v) continue;
        if (const auto part = landingOn(w, v)) return *part;
    }
    return nullptr;
}

iBase* iLab::iHitForHeater(const iBase& h) const {
    iBase* holder = firstLive([&h](const iBase& w) {
        if (&w == &h) return false;
        if (w.iType == "SteelStand") return areasOverlap(w, "iHitObj2", h, "iHitObj2");
        if (w.isTripod()) return areasOverlap(w, "iHitObj", h, "iHitObj2");
        return false;
    });
    // Only the first holder met is asked: if it refuses, the result is null even when another
    // holder also overlaps.
    if (holder && holder->iScanLink(&h, 0)) return nullptr;
    return holder;
}

// isHit is 2 with the heater found, or 0 with a null byObj.
iLab::TripodHit iLab::iHitTripod(const iBase& t) const {
    iBase* heater = firstLive([&t](const iBase& w) {
        // A heater on a stand's foot is the stand's alone.
        return &w != &t && w.isHeater() && w.iLinked.empty() && !w.iLink &&
               areasOverlap(w, "iHitObj2", t, "iHitObj");
    });
    return {heater ? 2 : 0, heater};
}

iBase* iLab::iHitTap() const {
    // Without a stage the point tested is the origin.
    return iHitTool(stage() ? stage()->pointer() : QPointF());
}

iBase* iLab::iHitTool(QPointF at) const {
    return firstLive(
        [at](const iBase& w) { return w.isContainer() && areaContains(w, "iHitObj2", at); });
}

iBase* iLab::iHitToolPoint(QPointF at) const {
    return firstLive([at](const iBase& w) {
        return w.isContainer() && !w.iPouring && areaContains(w, "iHitObj2", at);
    });
}

// Differs from iHitToolPoint only in the area tested, iHitObj in place of iHitObj2.
iBase* iLab::iHitToolPointDr(QPointF at) const {
    return firstLive([at](const iBase& w) {
        return w.isContainer() && !w.iPouring && areaContains(w, "iHitObj", at);
    });
}

// A vessel that is pouring still qualifies here, unlike in the two tests above.
iBase* iLab::iHitToolPointHeat(QPointF at) const {
    return firstLive([at](const iBase& w) {
        return (w.isContainer() && areaContains(w, "iHitObj2", at)) ||
               (w.isHeater() && areaContains(w, "iHitObj", at));
    });
}

// With n 2 every live view goes, otherwise only the exploded ones. With n 1 the report gets a
// clean-up entry and goes on; any other value also clears the panel's strip and starts a new
// report.
void iLab::iClear(int n) {
    bool deleted = false;
    // Deleting a holder deletes what it holds, so iLife is read afresh at each turn of the loop,
    // and the copy keeps the views in existence meanwhile.
    const auto views = iBox_;
    for (const auto& v : views) {
        if (v->iIsExp || (n == 2 && v->iLife)) {
            v->iDelete(true);
            deleted = true;
        }
    }
    if (deleted) playSound(n == 2 ? "inmReset" : "inmClear");
    cancelAll();
    if (n == 1) {
        myReport->NewAction(ActionType::CLEAN);
        return;
    }
    if (iPans) iPans->iRollingClear();
    // The strip is empty again: a reaction run again is shown again.
    iFmlBox.clear();
    myReport->NewReport();
}

void iLab::iCleanMove(double dx) {
    for (const auto& v : iBox_)
        if (v->iIsExp) v->x += dx;
}

// Sorts three groups by y, then moves each view to the top in turn, so the last one moved is drawn
// uppermost. A held view at y 300 is therefore drawn over a free one at y 500. The sort is stable:
// views at equal y keep their creation order and do not swap from call to call.
void iLab::iSortDepth() {
    // Vessels raised to pour come last, so that each is drawn over what it pours into, held
    // or not.
    std::vector<iBase*> free, held, pouring;
    for (const auto& v : iBox_) {
        // What is linked under a tripod takes its place by its own y among the free views, despite
        // having a holder.
        const bool underTripod = v->iLinked == "Tripod";
        const auto* vessel = dynamic_cast<const iDevice*>(v.get());
        if (vessel && vessel->iPouring) pouring.push_back(v.get());
        else if ((!v->iLink && !v->isDropper()) || underTripod)
            free.push_back(v.get());
        else
            held.push_back(v.get());
    }
    auto byDepth = [](const iBase* a, const iBase* b) { return a->y < b->y; };
    for (auto* list : {&free, &held, &pouring})
        std::stable_sort(list->begin(), list->end(), byDepth);
    for (const auto& list : {free, held, pouring})
        for (iBase* v : list)
            if (v->iLife && v->parent() == iDeviceBox.get())
                iDeviceBox->moveToTop(v->shared_from_this());
}

// Reads the world's announcement and empties it once shown. While the strip is switched off the
// announcement stays pending, and a reaction equal to the last one shown is passed over without a
// sound.
void iLab::iFmlShow() {
    if (!cDm->sFml) {
        iFmls->alpha = 0;
        return;
    }
    iFmls->alpha = 1;
    if (cDm->cFmlBoxId.empty() || cDm->cFmlBoxId == iFmlBox) return;
    iFmlBox = cDm->cFmlBoxId;
    playSound("inmAch");
    iFmls->iShowFml(cDm->cFmlBoxId, cDm->cFmlBoxIdD);
    // Emptied only after iShowFml has been given both strings.
    cDm->cFmlBoxId.clear();
    cDm->cFmlBoxIdD.clear();
    if (iPans && iPans->trayPage() == 3) iPans->doblack2();
}

// Each reading counts for a quarter: from rest, steady readings of 1 give 0.25, then 0.4375, then
// about 0.58. The picture is moved before the average is updated, so it trails by one reading. The
// surface that takes clicks does not move.
void iLab::accelRollingAvg(double x, double y) {
    constexpr double kFactor = 0.25;
    if (DisplayObject* bmp = iDsk->child("Bmp")) {
        bmp->x = -rollingX * 30;
        bmp->y = rollingY * 20;
    }
    rollingX = kFactor * x + (1 - kFactor) * rollingX;
    rollingY = kFactor * y + (1 - kFactor) * rollingY;
}

// The offset grows by a factor of 1.2 for each 34 units of y, so nearer views shift more. At y 340
// the step is 10 and the factor about 6.2, so a rollingX of 0.5 gives about -3.1. Rounding to
// whole steps gives views at similar depths the same shift.
QPointF iLab::iProgZax(double y) const {
    const double d = std::floor(y / 34 + 0.5);
    const double k = std::pow(1.2, d);
    return {-k * rollingX, k * rollingY};
}
