// The container view: its drawing, the touch cycle, landing, raising and lowering, lids,
// tools, removal and the frame step.
#include "bench/iDevice.h"

#include "bench/ActionType.h"
#include "bench/BandPicture.h"
#include "bench/ContentsLayer.h"
#include "bench/EffectClip.h"
#include "bench/ExplosionClip.h"
#include "bench/GlassReflection.h"
#include "bench/PourStream.h"
#include "bench/SubBand.h"
#include "bench/VesselArt.h"
#include "bench/VesselShape.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "bench/iReport.h"
#include "bench/iSub.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "platform/sound/SoundPlayer.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

#include <cmath>

namespace {

constexpr double kRaise = 10;     // how far a picked-up vessel is lifted, stage units
constexpr double kRaiseStep = 3;  // stage units a frame
constexpr double kLabelY = -130;  // the label column over the drawing
constexpr double kBlurRadius = 3; // of the depth-of-field copy, stage units

// Where the vessel turns about when tipped: chosen so that, tipped all the way, its lip
// hangs over the vessel it pours into, on its left.
QPointF pourPivot(const VesselShape& shape) {
    // The tilt at full tip, -119.9 degrees, as cosine and sine: about -0.498 and -0.867.
    const double a = -119.9 * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const QPointF lip = shape.lip;
    const QPointF want(-90, 20);
    // want = P + R (lip - P), so (I - R) P = want - R lip.
    const QPointF rLip(c * lip.x() - s * lip.y(), s * lip.x() + c * lip.y());
    const QPointF rhs = want - rLip;
    const double m11 = 1 - c, m12 = s, m21 = -s, m22 = 1 - c;
    // Solves the two equations by Cramer's rule. The determinant is (1 - c)² + s² = 2 - 2c, about
    // 3.0 at this angle, so the division below never meets zero.
    const double det = m11 * m22 - m12 * m21;
    return {(rhs.x() * m22 - m12 * rhs.y()) / det, (m11 * rhs.y() - m21 * rhs.x()) / det};
}

// Positions a picture by the centre of its box, relative to origin. A child of a layer must pass
// that layer's pivot: the layer adds the pivot back, so a box centred on (0, 0) gets -pivot here
// and is seen at (0, 0) again.
std::shared_ptr<VesselArt> art(const std::string& name, const std::string& element, QRectF box,
                               QPointF origin = {}) {
    auto a = std::make_shared<VesselArt>(name, QString::fromStdString(element), box.size());
    a->x = box.center().x() - origin.x();
    a->y = box.center().y() - origin.y();
    return a;
}

// A plain part that turns about the vessel's pivot.
std::shared_ptr<DisplayObject> layer(const char* name, QPointF pivot) {
    // The layer's own origin sits on the pivot, so setting its rotation turns the children about
    // that point without moving it.
    auto l = std::make_shared<DisplayObject>(name);
    l->x = pivot.x();
    l->y = pivot.y();
    l->touchEnabled = false;
    return l;
}

// A named rectangle that only hit tests look at.
class HitArea : public DisplayObject {
  public:
    HitArea(std::string name, QRectF box) : DisplayObject(std::move(name)), box_(box) {}
    QRectF ownBounds() const override { return box_; }

  private:
    QRectF box_;
};

} // namespace

void iDevice::registerKind() {
    iLab::registerKind("iDevice",
                       [](const std::string& name, iLab& lab,
                          const std::shared_ptr<Box>& model) -> std::shared_ptr<iBase> {
                           auto device = std::dynamic_pointer_cast<cDevice>(model);
                           // A model of another kind yields no view, so callers of the factory
                           // have to expect null.
                           if (!device) return nullptr;
                           return std::make_shared<iDevice>(std::move(device), lab, name);
                       });
}

// Members are initialised in the order the class declares them, so shape has to be declared ahead
// of device: it reads model->cType, and device then moves model away. The contents layer and the
// label are made before buildDrawing because that method adds them to the tree.
iDevice::iDevice(std::shared_ptr<cDevice> model, iLab& lab, const std::string& name)
    : iBase(name, lab, model), shape(VesselShape::of(model->cType)), device(std::move(model)),
      link_(*this) {
    device->iDv = &link_;
    iUID = GetUID();
    iCtn = std::make_shared<ContentsLayer>(shape.inside);
    label = std::make_shared<iLabel>(*this);
    label->x = -55;
    label->y = kLabelY;
    buildDrawing();
    touchEnabled = false;
    // A new vessel starts lifted, as if already in the hand. With isLeging set, applyTilt leaves
    // that height alone until iDrop brings the vessel down; a shape that does not raise is put
    // level by applyTilt once it is still.
    iD->y = -kRaise;
    isLeging = shape.raises;
    iSetLid(false);
    isSmall = shape.isSmall;
    iGenr = "Container";
    // Counts the vessel in; iDelete takes the same one off again.
    iLabs->iDvNumSet(1);
}

iDevice::~iDevice() {
    // The model points back at a member of this view, so the pointer must not outlive it. The
    // comparison spares a link that another view has set in the meantime.
    if (device && device->iDv == &link_) device->iDv = nullptr;
}

// Not a plain getter although it is const: each call runs iRollingAdd for the type before the
// counter is read. The constructor calls it once and keeps the result. A counter of 2 gives the
// display name followed by 2; with no counter for the type the number is 1.
std::string iDevice::GetUID() const {
    if (iLabs->iPans) iLabs->iPans->iRollingAdd(iType);
    const auto* counters = iLabs->myReport->counters;
    int number = 1;
    if (counters)
        if (auto it = counters->find(iType); it != counters->end()) number = it->second;
    return shape.displayName + std::to_string(number);
}

std::shared_ptr<DisplayObject> iDevice::makeArea(const char* name, QRectF box, bool touches) {
    auto a = std::make_shared<HitArea>(name, box);
    a->touchEnabled = touches;
    return a;
}

// Builds the tree from back to front: shadow, back glass, contents, front glass, lid and cap, then
// effects, touch area and label. The order of the addChild calls is the order of drawing, so
// moving one changes what covers what.
void iDevice::buildDrawing() {
    const QPointF pivot = pourPivot(shape);
    const QRectF glass = shape.glass;
    // The body area comes first, so that the bench's search by name finds it before the
    // touch area of the drawing.
    const double bodyHeight = shape.bodyFrame == 3 ? 30
                              : shape.isSmall      ? glass.height() * 0.8
                                                   : glass.height();
    // Heights run upward as negative y from the base at 0. The area is 6 units narrower than the
    // glass on each side. Body frame 3 takes precedence with a fixed height of 30; otherwise a
    // small vessel with a glass 100 high gets 80.
    iHitObj = makeArea(
        "iHitObj", QRectF(glass.left() + 6, -bodyHeight, glass.width() - 12, bodyHeight), false);
    addChild(iHitObj);
    iShadow =
        art("iShadow", "vesselShadow", QRectF(-shape.shadowWidth / 2, -8, shape.shadowWidth, 16));
    iShadow->y = 5;
    addChild(iShadow);

    iD = std::make_shared<DisplayObject>("iD");
    iD->touchEnabled = false;

    Device_1 = layer("Device_1", pivot);
    Device_1->addChild(art("back", shape.art("Back"), glass, pivot));
    auto clamp = art("Str", "clamp", QRectF(-30, -12, 60, 24), pivot);
    // Replaces the height art() gave: the clamp sits at 55% of the way up the glass, so a top of
    // -200 puts it at -110. It stays hidden until iShowClamp.
    clamp->y = glass.top() * 0.55 - pivot.y();
    clamp->visible = false;
    Device_1->addChild(clamp);
    iD->addChild(Device_1);

    // Unlike the layers around it, this part is not placed at the pivot; the contents get the
    // pivot through iCtn->tip instead.
    iSubInst = std::make_shared<DisplayObject>("iSubInst");
    iSubInst->touchEnabled = false;
    iSubInst->addChild(iCtn);
    iD->addChild(iSubInst);

    Device_3 = layer("Device_3", pivot);
    iRef = std::make_shared<GlassReflection>(shape.inside, glass, pivot);
    Device_3->addChild(iRef);
    Device_3->addChild(art("front", shape.art("Front"), glass, pivot));
    iD->addChild(Device_3);

    Device_2 = layer("Device_2", pivot);
    iLid = art("iLid", shape.art("Lid"), shape.lid, pivot);
    iLid->visible = false;
    auto remove = std::make_shared<VesselArt>("btnDelete", "lidDelete", QSizeF(22, 22));
    remove->touchEnabled = true;
    // Measured from the middle of the lid, so the button's centre lies 8 units beyond its right
    // edge: 38 for a lid 60 wide.
    remove->x = shape.lid.width() / 2 + 8;
    remove->on(TouchKind::Click, [this](const TouchEvent&) { iLidUpHide(); });
    iLid->addChild(remove);
    Device_2->addChild(iLid);
    iCap = art("iCap", shape.art("Cap"), shape.cap, pivot);
    Device_2->addChild(iCap);
    iD->addChild(Device_2);

    Blurs = layer("Blurs", pivot);
    for (const char* part : {"Back", "Front"}) {
        auto blurred = art("blur", shape.art(part), glass, pivot);
        blurred->softness = kBlurRadius;
        Blurs->addChild(blurred);
    }
    // Invisible until applyDepth fades these soft copies in while fading the sharp back and front
    // out.
    Blurs->alpha = 0;
    iD->addChild(Blurs);

    iEffectClip = std::make_shared<EffectClip>();
    iEffectClip->mouthY = glass.top();
    iEffectClip->width = glass.width();
    iEffectClip->gotoAndStop(1);
    iD->addChild(iEffectClip);

    iRTP = std::make_shared<Clip>("iRTP", 30);
    iRTP->touchEnabled = false;
    iRTP->setPainter(
        [this, glass](QPainter& p, int frame) {
            // The clip has two looks: the countdown, drawn while flash is running, and the pulsing
            // glow of frames 2 and up. On frame 1 with no countdown nothing is painted.
            const bool counting = flash.running;
            if (frame < 2 && !counting) return;
            const double pulse =
                frame >= 2 ? 0.6 + 0.4 * std::sin(frame * M_PI / 15) : flash.progress();
            p.setOpacity(p.opacity() * pulse);
            SvgArt::draw(p, "vessels", "rtpGlow", QSizeF(glass.width() * 1.4, glass.width() * 0.5));
            if (!counting) return;
            const QRectF ring(-16, -16, 32, 32);
            p.setPen(QPen(QColor(46, 196, 182), 3, Qt::SolidLine, Qt::RoundCap));
            // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
            // The ring therefore starts at the top and fills clockwise; a progress of 0.5 gives
            // -2880, half a circle.
            p.drawArc(ring, 90 * 16, static_cast<int>(-flash.progress() * 360 * 16));
        },
        QRectF(-glass.width(), -40, glass.width() * 2, 80));
    iRTP->y = glass.top() - 14;
    iRTP->gotoAndStop(1);
    iD->addChild(iRTP);

    movLeakObj = std::make_shared<FunnelStream>();
    movLeakObj->gotoAndStop(1);
    iD->addChild(movLeakObj);

    buildPreview();
    iD->addChild(PreSub);

    // Shares its name with the body area but lies over the whole glass and takes touches. Begin
    // starts a possible drag; Release lets a chosen tool act on this vessel.
    iTouchArea = makeArea("iHitObj", glass, true);
    iTouchArea->on(TouchKind::Begin, [this](const TouchEvent& e) { iTouchBegin(e); });
    iTouchArea->on(TouchKind::Release, [this](const TouchEvent&) { iScanTool(); });
    iD->addChild(iTouchArea);
    addChild(iD);

    iExp = std::make_shared<ExplosionClip>(glass.width());
    iExp->visible = false;
    addChild(iExp);

    // Pours and tools aim above the mouth and at the body, down to the finger's base line.
    iHitObj2 = makeArea("iHitObj2", QRectF(-65, glass.top() - 110, 130, 130 - glass.top()), false);
    addChild(iHitObj2);
    buildPourControl();
    movLeak = std::make_shared<PourStream>();
    addChild(movLeak);
    addChild(label);
    iCtn->tip(0, pivot);
}

// The preview of a substance being added: its bands in the look of the frame's state
// (frame = state + 1), sized by the substance chooser, cut to the inside like the contents.
void iDevice::buildPreview() {
    PreSub = std::make_shared<Clip>("PreSub", 5);
    PreSub->touchEnabled = false;
    PreSub->visible = false;
    auto much = std::make_shared<DisplayObject>("SubMuch");
    much->touchEnabled = false;
    // The painter and frame scripts below keep plain pointers to the middle band's look and to the
    // surface line. Both objects are children within PreSub, so they must stay there as long as
    // the clip can be drawn or stepped.
    std::vector<std::shared_ptr<SubBand>> bands{
        std::make_shared<SubBand>("bac3", SubBand::Part::Lower),
        std::make_shared<SubBand>("bac1", SubBand::Part::Body),
        std::make_shared<SubBand>("bac2", SubBand::Part::Upper)};
    for (const auto& band : bands) {
        band->width = shape.bandWidth;
        much->addChild(band);
    }
    PreSub->addChild(much);
    auto surface = std::make_shared<SubSurfaceLine>();
    surface->width = shape.bandWidth;
    PreSub->addChild(surface);
    // The level is where the chooser puts the surface; the band is drawn up to it.
    PreSub->setPainter(
        [this, look = &bands[1]->look, surface = surface.get()](QPainter& p, int) {
            p.setClipPath(shape.inside, Qt::IntersectClip);
            // The surface lies at negative y above the base, so y = -40 gives a band 40 high. At
            // or below the base there is nothing to draw.
            const double level = -surface->y;
            if (level > 0) BandPicture::draw(p, *look, QSizeF(shape.bandWidth, level));
        },
        shape.inside.boundingRect());
    for (int frame = 1; frame <= 5; ++frame) {
        PreSub->setScript(frame, [look = &bands[1]->look, frame] {
            // Frames 1 to 5 give states 1, 1, 2, 3 and 4. State 3 is drawn fainter than the rest.
            look->state = frame <= 1 ? 1 : std::min(frame - 1, 4);
            look->color = 0x9FE8DF;
            look->colorAlpha = look->state == 3 ? 0.25 : 0.55;
        });
    }
}

Stage* iDevice::stageOf() const {
    // Looked up on first need and then kept. While the lab has no stage the lookup is repeated on
    // the next call, so callers must cope with null.
    if (!stage_) const_cast<iDevice*>(this)->stage_ = iLabs->stage();
    return stage_;
}

// Runs step each frame until it returns true, and returns the handler's id, or 0 without a stage.
// The weak pointer ends the handler once the view is gone, before step can use its captured this.
// Called from the constructor it would end at once, since no shared pointer owns the view yet.
int iDevice::everyFrame(std::function<bool()> step) {
    Stage* s = stageOf();
    if (!s) return 0;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    return s->runUntil([self, step = std::move(step)] { return self.expired() || step(); });
}

void iDevice::cancel(int& handler) {
    if (handler && stageOf()) stageOf()->removeFrameHandler(handler);
    // 0 means no handler. A step that finishes by itself has to clear its field too, or a later
    // cancel would use an old id.
    handler = 0;
}

cDomain& iDevice::world() const {
    return *iLabs->cDm;
}
const cGroup& iDevice::contents() const {
    return *device->cMt;
}
double iDevice::capacity() const {
    return device->cVol;
}

// The right edge, in this vessel's coordinates, of whichever of the lid and the pour control are
// shown; empty when neither is.
std::optional<double> iDevice::ownControlsRight() const {
    std::optional<double> right;
    for (const DisplayObject* control : {iLid.get(), iPour.get()}) {
        if (!control->isShown()) continue;
        const double edge = control->bounds(this).right();
        right = right ? std::max(*right, edge) : edge;
    }
    return right;
}

double iDevice::insideDepth() const {
    return shape.inside.boundingRect().height();
}
bool iDevice::labelsShown() const {
    return iLabs->iPans && iLabs->iPans->labelsShown();
}
int iDevice::labelType() const {
    return iLabs->iPans ? iLabs->iPans->labelType() : 0;
}
double iDevice::getpH() const {
    return device->cGetpH();
}
double iDevice::iGetTemp() const {
    return device->cGetTemp();
}
double iDevice::rotation() const {
    // The layers turn for pouring, and the front one stands for them. The slant set by iRot is on
    // iD and is not included.
    return Device_3->rotation;
}

// --- The touch cycle -------------------------------------------------------------------

void iDevice::listenToStage() {
    // Subscribes once per vessel, at its first touch or drag. The handlers stay on the stage, so
    // they hold the view weakly and do nothing after it is gone.
    if (listening_ || !stageOf()) return;
    listening_ = true;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    auto mine = [self](const TouchEvent& e, auto act) {
        if (auto alive = self.lock()) act(static_cast<iDevice&>(*alive), e);
    };
    stageOf()->on(TouchKind::Move, [mine](const TouchEvent& e) {
        mine(e, [](iDevice& v, const TouchEvent& ev) {
            // Every vessel that has listened hears every touch on the stage; comparing the ids
            // keeps a second finger from moving this one.
            if (v.dragging_ && ev.id == v.iTID) v.iTouchMove();
            if (ev.id == v.iPourTID) v.iDragPour(ev);
        });
    });
    stageOf()->on(TouchKind::End, [mine](const TouchEvent& e) {
        mine(e, [](iDevice& v, const TouchEvent& ev) {
            if (ev.id == v.iPourTID) v.letGoOfHandle();
            if ((v.dragging_ || v.pendingDrag_) && ev.id == v.iTID) v.iTouchEnd();
        });
    });
}

void iDevice::iTouchBegin(const TouchEvent& event) {
    if (!iLife) return;
    iTID = event.id;
    iLabs->cancelAll();
    listenToStage();
    // The drag waits for the next frame step. If the finger lifts before that, iTouchEnd clears
    // the flag, and the touch counts as a tap with no drag begun.
    pendingDrag_ = true;
    pendingTouch_ = event.id;
    everyFrame([this] {
        if (pendingDrag_) {
            pendingDrag_ = false;
            iDrag(pendingTouch_);
        }
        return true;
    });
}

void iDevice::iDrag(int touchId) {
    listenToStage();
    // A vessel being placed for the first time counts as moved from the start, so letting go
    // without a move still goes through iStopDrag and not through the tap path.
    if (iFirst) {
        iMove = true;
        iTID = touchId;
    }
    dragging_ = true;
    if (Stage* s = stageOf()) s->startDrag(*this, false, {}, touchId);
    if (iLabs->iSelected() == this) iLabs->cancelAll();
    // Picking up the vessel that is being poured into ends the pour: the other vessel is put down
    // and both ends of the pair are cleared.
    if (leakMeObj) {
        leakMeObj->iPutDown();
        leakMeObj->leakToObj = nullptr;
        leakMeObj = nullptr;
    }
    leakToObj = nullptr;
}

void iDevice::iTouchMove() {
    if (iPouring) {
        iPutDownQuick();
        // It came up to where it is seen, and is held from there.
        if (Stage* s = stageOf()) s->startDrag(*this, false, {}, pendingTouch_);
    }
    pendingDrag_ = false;
    // Runs on the first move of a drag only, as iMove is set at its end. Here the vessel leaves
    // its holder and rises; a first placing skips it, being lifted already.
    if (!iMove && !iFirst) {
        if (iLabs->iPans) {
            const int page = iLabs->iPans->trayPage();
            if (page == 2) iLabs->iPans->doblack1();
            else if (page == 3)
                iLabs->iPans->doblack2();
        }
        if (iIsLink && iLink) {
            iIsLink = false;
            iShadow->visible = true;
            iLink->iDisLink(*this);
            iLink = nullptr;
        }
        closeAmountReadout();
        iRaise();
        iMove = true;
    }
    // The tilt comes first because it sets Zaxy and the drawing's offset; the hover test then
    // looks at the vessel where it is now drawn.
    applyTilt();
    applyDepth(y);
    iTestHitDev();
}

void iDevice::iTouchEnd() {
    pendingDrag_ = false;
    stopPourSound();
    if (!iMove) {
        // A tap: the pointer is no longer followed.
        if (Stage* s = stageOf()) s->stopDrag();
        dragging_ = false;
        const iLab& lab = *iLabs;
        // A tap selects the vessel only while none of these lab modes is on.
        if (!(lab.iIgn() || lab.iFrz() || lab.ipH || lab.iIsTube || lab.iGr))
            iLabs->iSelected(this);
        return;
    }
    iStopDrag();
}

void iDevice::iStopDrag() {
    closeAmountReadout();
    if (Stage* s = stageOf()) s->stopDrag();
    dragging_ = false;
    // The landing is settled before the lowering, since iDrop is skipped while iPouring is set and
    // its sound depends on iIsLink.
    iTestHit();
    if (!iPouring) iDrop();
    iMove = false;
    if (iFirst) {
        if (iLabs->iPans) iLabs->iPans->iReset();
        // A new vessel let go above y = 300 is discarded without a report: 299 removes it, 300
        // keeps it. The return matters, as the vessel has left the lab by then.
        if (y < 300) {
            iDelete(true);
            return;
        }
        iFirst = false;
    }
    iLabs->iSortDepth();
    if (x < 0 || x > 1024 || y < 0 || y > 768) iDelete(false);
}

// --- Hover and landing -----------------------------------------------------------------

void iDevice::iTestHitDev() {
    // Three outcomes: over a container its countdown starts and the former target's stops; over
    // nothing the target is forgotten; over anything else the present target stays as it is.
    DisplayObject* hit = iLabs->iHitDev(*this);
    auto* container = dynamic_cast<iDevice*>(hit);
    if (container) {
        if (iPotObj && iPotObj != container) iPotObj->iStopFlash();
        container->iFlash();
        iPotObj = container;
    } else if (!hit) {
        if (iPotObj) iPotObj->iStopFlash();
        iPotObj = nullptr;
    }
}

void iDevice::iFlash() {
    // Called on every move over the target, so it goes no further unless start() accepts.
    if (!flash.start()) return;
    flashHandler_ = everyFrame([this] {
        if (!flash.step()) return false;
        flashHandler_ = 0;
        if (flash.iReadytoPour) iRTP->gotoAndPlay(2);
        return true;
    });
}

void iDevice::iStopFlash() {
    // The pending countdown step is removed before the state is reset, so it cannot start the glow
    // afterwards; frame 1 then paints nothing.
    cancel(flashHandler_);
    flash.stop();
    iRTP->gotoAndStop(1);
}

namespace {

// The view a hit area belongs to.
iBase* ownerOf(DisplayObject* part) {
    // Climbs from the part itself through its parents, so a view that was hit directly is its own
    // owner. A null part gives null.
    for (DisplayObject* p = part; p; p = p->parent())
        if (auto* view = dynamic_cast<iBase*>(p)) return view;
    return nullptr;
}

} // namespace

void iDevice::iTestHit() {
    DisplayObject* hit = iLabs->iHitDev(*this);
    if (!hit) {
        if (iPotObj) iPotObj->iStopFlash();
        iPotObj = nullptr;
        return;
    }
    if (iPotObj) {
        iDevice& target = *iPotObj;
        if (target.flash.iReadytoPour) {
            leakToObj = &target;
            if (auto* landing = dynamic_cast<iDevice*>(hit)) landing->leakMeObj = this;
            iMoveTo(target);
        }
        target.iStopFlash();
        iPotObj = nullptr;
        return;
    }
    // Let go over a vessel it was not ready to pour into, it lands on a holder it meets.
    if (dynamic_cast<iDevice*>(hit)) hit = iLabs->iHitHolder(*this);
    iBase* holder = ownerOf(hit);
    if (!holder || !holder->isHolder()) return;
    // Hitting the holder itself links with 1, hitting one of its parts with 2. On a tripod's part
    // only a small vessel keeps its shadow; on other holders' parts the shadow goes.
    if (hit == holder) {
        iLabs->iLink(*holder, *this, 1);
    } else if (holder->isTripod()) {
        iShadow->visible = isSmall;
        iLabs->iLink(*holder, *this, 2);
    } else {
        iShadow->visible = false;
        iLabs->iLink(*holder, *this, 2);
    }
}

// --- Raising and lowering --------------------------------------------------------------

void iDevice::iRaise() {
    // Lifts to kRaise above Zaxy in steps of 3: offsets -3, -6, -9, then -12 is cut to -10 on the
    // fourth frame. Zaxy is read anew each frame, so the lift follows a vessel that is moving.
    // isLeging stays set afterwards, which keeps applyTilt from pulling it down.
    if (!shape.raises) return;
    cancel(raiseHandler_);
    isLeging = true;
    raiseHandler_ = everyFrame([this] {
        iD->y -= kRaiseStep;
        if (iD->y > Zaxy - kRaise) return false;
        iD->y = Zaxy - kRaise;
        raiseHandler_ = 0;
        return true;
    });
}

void iDevice::iDrop() {
    if (!shape.raises) return;
    // Raising and lowering share one handler. Cancelling first keeps two steps from pushing the
    // drawing in opposite directions.
    cancel(raiseHandler_);
    isLeging = true;
    if (!iIsLink) iLabs->playSound("inmDrop", iValue, iValueX);
    raiseHandler_ = everyFrame([this] {
        iD->y += kRaiseStep;
        if (iD->y < Zaxy) return false;
        iD->y = Zaxy;
        // From here on applyTilt may hold the drawing at Zaxy again.
        isLeging = false;
        raiseHandler_ = 0;
        return true;
    });
}

// --- Depth and tilt --------------------------------------------------------------------

void iDevice::applyDepth(double depthY) {
    // The pan follows x as well as the depth.
    if (depthY == lastDepthY_ && x == lastDepthX_) return;
    // Remembered so that an unchanged place costs nothing on the next frame; iProg also reuses the
    // depth for a linked vessel.
    lastDepthY_ = depthY;
    lastDepthX_ = x;
    const DepthLook look = iLab::changeScale(x, depthY);
    for (DisplayObject* part :
         {iD.get(), static_cast<DisplayObject*>(iShadow.get()), iHitObj.get(), iHitObj2.get()}) {
        part->scaleX = part->scaleY = look.scale;
    }
    // Only the vessel pictures are darkened; the reflection among the same children is passed over
    // by the cast.
    for (DisplayObject* layerPart : {Device_1.get(), Device_3.get()})
        for (const auto& c : layerPart->children())
            if (auto* vessel = dynamic_cast<VesselArt*>(c.get())) vessel->shade = look.darken;
    // A cross-fade: a blur opacity of 0.3 leaves the sharp layers at 0.7.
    Blurs->alpha = look.blurOpacity;
    Device_1->alpha = Device_3->alpha = 1 - look.blurOpacity;
    alpha = look.opacity;
    iValue = look.volume;
    iValueX = look.pan;
    // A negative stream means no flame is sounding.
    if (mFlameStream >= 0) {
        iLabs->sound->setVolume(mFlameStream, iValue);
        iLabs->sound->setPan(mFlameStream, iValueX);
    }
}

void iDevice::applyTilt() {
    const QPointF offset = iLabs->iProgZax(y);
    Zaxx = offset.x();
    Zaxy = offset.y();
    iShadow->x = Zaxx;
    iShadow->y = Zaxy + 5;
    if (iIsExp) {
        iExp->x = Zaxx;
        iExp->y = Zaxy;
        return;
    }
    iD->x = Zaxx;
    // While the vessel is being lifted, linked, poured from or dragged, other code owns iD->y.
    // Writing it here would undo their height; the shadow and the sideways offset follow
    // regardless.
    const bool still = !isLeging && !iIsLink && !iPouring && !dragging_;
    if (still) iD->y = Zaxy;
}

void iDevice::ref(double holderY) {
    iD->x = iD->y = 0;
    iShadow->x = 0;
    iShadow->y = 5;
    // Forces applyDepth past its check for an unchanged place, so the vessel takes the look of its
    // holder's depth and not of its own y.
    lastDepthY_ = -1;
    applyDepth(holderY);
}

void iDevice::iRot(bool on) {
    iD->rotation = on ? 30 : 0;
}

void iDevice::iSetDown() {
    iFirst = false;
    applyTilt();
    applyDepth(y);
    cancel(raiseHandler_);
    isLeging = false;
    iPouring = false;
    iPouringReported = false;
    // Set after applyTilt, which may have written Zaxy, and after the cancel, so no running step
    // moves it again.
    iD->y = 0;
    label->y = kLabelY;
}

// --- Lids, stoppers and tools ----------------------------------------------------------

void iDevice::iSetLid(bool on) {
    // The stopper is shown while iLidNum is above zero: two put on and one taken off leave 1,
    // still shown. The count does not go below zero, which lets the constructor call this with
    // false. A visible stopper hides the loose lid.
    iIsLid = iIsTube = on;
    if (on) {
        iIsCap = false;
        ++iLidNum;
    } else if (iLidNum > 0) {
        --iLidNum;
    }
    iCap->visible = iLidNum > 0;
    if (iCap->visible) iLid->visible = false;
}

void iDevice::iLidUp() {
    // iIsCap tells the loose lid from a stopper, for which iSetLid clears it; iIsLid is set for
    // both.
    iIsLid = iIsCap = true;
    iLid->visible = true;
}

void iDevice::iLidUpHide() {
    iIsLid = iIsCap = false;
    iLid->visible = false;
}

void iDevice::iScanTool() {
    iLab& lab = *iLabs;
    // This vessel becomes the second end of a connection begun on another one. A pair already
    // connected is left alone, and a vessel cannot be joined to itself.
    if (lab.iDoLink == 2 && lab.iDoLink1 != this) {
        auto* first = dynamic_cast<iDevice*>(lab.iDoLink1);
        if (!first || !first->device->cHasLink(link_)) {
            lab.iDoLink2 = this;
            lab.iCreateLink();
            lab.iDoLink = 0;
        }
    }
    if (lab.iIsTube) {
        lab.iIsTube = false;
        if (lab.iPans) lab.iPans->cCreateTube();
        if (lab.iDoLink == 1) {
            lab.iDoLink1 = this;
            lab.iInitLink();
        }
        lab.cancelAll();
    }
    if (lab.iIsLid) {
        lab.myReport->NewAction(ActionType::ADDLID, iUID);
        lab.iIsLid = false;
        iLidUp();
        lab.cancelAll();
    }
}

void iDevice::closeAmountReadout() {
    if (iLabs->iPans) iLabs->iPans->closeAmountReadout();
}

void iDevice::iClear() {
    device->cClear();
    iLabs->myReport->NewAction(ActionType::CLEARSUB, iUID);
}

// A quiet removal plays the sound and reports nothing; any other is reported without the sound.
void iDevice::iDelete(bool quiet) {
    if (quiet) iLabs->playSound("inmDelete", iValue, iValueX);
    else
        iLabs->myReport->NewAction(ActionType::DELETE, iUID);
    iIsExp = false;
    // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot read the reverse view
    for (auto it = iBox.rbegin(); it != iBox.rend(); ++it)
        if (it->second) it->second->iRemove();
    // Attached views and the holder are released while this vessel is still whole.
    if (iLink) iLink->iDisLink(*this);
    stopFlame();
    stopPourSound();
    // The model and its contents are entered in the world under separate names, so each has to be
    // removed.
    world().cRemove2(device->cName);
    world().cRemove2(device->cMt->cName);
    closeAmountReadout();
    iLabs->iDvNumSet(-1);
    // Stays last: nothing here may use the vessel's members once the lab has let go of it.
    iLabs->iRemove(*this);
}

// --- The frame step --------------------------------------------------------------------

void iDevice::iProg() {
    if (iLife) {
        iRef->x = -x / 2;
        // Scanning and sweeping run once per sCircle calls: with 3, on the first, fourth and
        // seventh. iHt and iNumber start from zero for each scan.
        if (iCircle >= world().sCircle) iCircle = 0;
        // Handed to the model ahead of the scan, so both work with the lid as it is in this frame.
        device->cLid = iIsLid;
        if (iCircle == 0) {
            iHt = 0;
            iNumber = 0;
            iScanSub();
            iSweep();
        }
        ++iCircle;
        label->iProg();
        iProgExp();
        // Tested again so that a vessel whose life ended in the steps above does not leak.
        if (iLife) iLeak();
    }
    if (parent()) {
        applyTilt();
        // During a drag iTouchMove sets the depth itself. On a holder the depth last applied is
        // kept, since the vessel's own y is not what its look is based on.
        if (!dragging_) applyDepth(iLink ? lastDepthY_ : y);
    }
    device->cLife = iLife;
}

void iDevice::iShowClamp(bool on) {
    if (DisplayObject* clamp = Device_1->child("Str")) clamp->visible = on;
}
