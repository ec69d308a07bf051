/*
 * Joins two containers with a tube whose second end the user drags into place. After iLinkTo1 the
 * loose end rests beside the first mouth, and the next press on the stage either starts a drag in
 * dolink or deletes the tube. iLinkTo2 completes the join and links the two models both ways,
 * while a release before that runs stoplink and puts the loose end back. During a drag the tube is
 * announced to the lab through iDoLink, iDoLink1 and iTheLink. From then on iProg redraws it
 * between the mouths, and iDelete undoes lids, model links and the lab's pointer.
 */
#include "bench/iTube.h"

#include "bench/HitArea.h"
#include "bench/VesselShape.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "platform/gui/Clip.h"
#include "platform/gui/Stage.h"
#include "sim/cDevice.h"

#include <QPainterPath>
#include <cmath>

namespace {

constexpr int kHintFrames = 30;
constexpr int kHintDrag = 14;
const QPointF kLooseRest(100, 1); // the loose end's place beside the first end

// A part drawn in code.
std::shared_ptr<Clip> drawn(const char* name, int frames, QRectF box, Clip::Painter painter) {
    auto clip = std::make_shared<Clip>(name, frames);
    clip->touchEnabled = false;
    clip->setPainter(std::move(painter), box);
    return clip;
}

// The glass body, drawn from (0, 0) up to (0, -length).
class TubeBody : public DisplayObject {
  public:
    TubeBody() : DisplayObject("d") { touchEnabled = false; }
    double length = 100;
    void paint(QPainter& p) const override {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(220, 232, 240, 120), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0), QPointF(0, -length));
        p.setPen(QPen(QColor(255, 255, 255, 60), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0), QPointF(0, -length));
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-2.5, -2), QPointF(-2.5, -length + 2));
        p.restore();
    }
    // The margin of 6 covers half of the widest stroke, 4.5, and its round caps.
    QRectF ownBounds() const override { return QRectF(-6, -length - 6, 12, length + 12); }
};

void paintStopper(QPainter& p, int) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient rubber(-9, 0, 9, 0);
    rubber.setColorAt(0, QColor(120, 50, 40));
    rubber.setColorAt(0.45, QColor(200, 96, 78));
    rubber.setColorAt(1, QColor(110, 44, 36));
    p.setPen(QPen(QColor(70, 28, 24), 1));
    p.setBrush(rubber);
    QPainterPath plug;
    plug.moveTo(-10, -6);
    plug.lineTo(10, -6);
    plug.lineTo(8, 6);
    plug.lineTo(-8, 6);
    plug.closeSubpath();
    p.drawPath(plug);
}

void paintLooseEnd(QPainter& p, int) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 230, 220, 220), 2, Qt::DashLine));
    p.setBrush(QColor(120, 230, 220, 40));
    p.drawEllipse(QPointF(0, 0), 16, 16);
}

// A finger mark that pulses while the loose end waits and follows it while dragged.
void paintHint(QPainter& p, int frame) {
    p.setRenderHint(QPainter::Antialiasing);
    const double pulse = frame >= kHintDrag ? 1 : 0.6;
    // The radius swings between 10 and 18, one full wave over the 30 frames, so the clip loops
    // without a jump.
    const double r = 14 + 4 * std::sin(frame * 2 * M_PI / kHintFrames);
    p.setPen(QPen(QColor(255, 255, 255, static_cast<int>(150 * pulse)), 2));
    p.setBrush(QColor(120, 230, 220, static_cast<int>(60 * pulse)));
    p.drawEllipse(QPointF(0, 0), r, r);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5, Qt::DotLine));
    // The dotted line ends 16 short of the finger gap, at the edge of the loose end's circle of
    // radius 16.
    p.drawLine(QPointF(0, -r), QPointF(0, -iTube::kFingerGap + 16));
}

} // namespace

iTube::iTube(std::shared_ptr<Box> model, iLab& lab, const std::string& name)
    : iBase(name, lab, std::move(model)) {
    iType = "Tube";
    visible = false;
    touchEnabled = false;
    buildDrawing();
}

void iTube::registerKind() {
    iLab::registerKind("iTube", [](const std::string& name, iLab& lab, std::shared_ptr<Box> m) {
        return std::make_shared<iTube>(std::move(m), lab, name);
    });
}

void iTube::buildDrawing() {
    d1 = makeHitArea("d1", QRectF(-8, -50, 16, 100), false);
    d1->visible = false;
    d2 = drawn("d2", 1, QRectF(-18, -50, 36, 100), paintLooseEnd);
    d2->visible = false;
    d3 = std::make_shared<DisplayObject>("d3");
    d3->touchEnabled = false;
    d = std::make_shared<TubeBody>();
    d3->addChild(d);
    y1 = drawn("y1", 1, QRectF(-11, -7, 22, 14), paintStopper);
    y2 = drawn("y2", 1, QRectF(-11, -7, 22, 14), paintStopper);
    movDes = drawn("movDes", kHintFrames, QRectF(-20, -kFingerGap, 40, kFingerGap + 20), paintHint);
    movDes->gotoAndStop(1);
    btnClose = drawn("btnClose", 1, QRectF(-13, -13, 26, 26), [](QPainter& p, int) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        p.setBrush(QColor(60, 72, 86, 230));
        p.drawEllipse(QPointF(0, 0), 11, 11);
        p.setPen(QPen(QColor(240, 110, 100), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-4.5, -4.5), QPointF(4.5, 4.5));
        p.drawLine(QPointF(-4.5, 4.5), QPointF(4.5, -4.5));
    });
    // drawn() turns touches off, so the button has to turn them on again.
    btnClose->touchEnabled = true;
    btnClose->on(TouchKind::Press, [this](const TouchEvent&) { iDelete(false); });
    for (const auto& part : {d1, d2, d3, std::static_pointer_cast<DisplayObject>(y1),
                             std::static_pointer_cast<DisplayObject>(y2),
                             std::static_pointer_cast<DisplayObject>(movDes),
                             std::static_pointer_cast<DisplayObject>(btnClose)})
        addChild(part);
}

QPointF iTube::mouthOf(const iDevice& c) const {
    // The top of the stopper's place, wherever the vessel stands, hangs or tips.
    const QRectF cap = c.shape.cap;
    // The point is taken through the stage because the cap and the tube sit under different
    // parents; this way the vessel's own moves, turns and scale are counted in.
    const QPointF inDrawing(c.iCap->x, c.iCap->y - cap.height() / 2);
    return stageToLocal(c.iCap->parent()->localToStage(inDrawing));
}

void iTube::watchPresses() {
    watchPresses_ = true;
    Stage* stage = iLabs->stage();
    // The handlers are added once and stay on the stage, so the flags decide whether they act;
    // added twice, one press would run dolink twice. They hold a weak pointer, checked before this
    // is used, since they can outlast the tube. With no stage yet, a later call tries again.
    if (listening_ || !stage) return;
    listening_ = true;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    stage->on(TouchKind::Press, [this, self](const TouchEvent& e) {
        if (!self.expired() && iLife && watchPresses_) dolink(e.stagePos);
    });
    stage->on(TouchKind::Release, [this, self](const TouchEvent&) {
        if (!self.expired() && iLife && watchRelease_) stoplink();
    });
}

void iTube::iLinkTo1(iBase& container) {
    auto* c = dynamic_cast<iDevice*>(&container);
    if (!c) return;
    c->iSetLid(true);
    watchPresses();
    iDv1 = c;
    visible = true;
    initTube();
    iLabs->iSortDepth();
}

void iTube::initTube() {
    d2->visible = true;
    const QPointF p1 = mouthOf(*iDv1);
    drawBetween(p1, p1 + kLooseRest);
}

void iTube::dolink(QPointF at) {
    if (bounds().contains(at)) {
        iLinking = true;
        iLabs->iDoLink = 2;
        iLabs->iDoLink1 = iDv1;
        iLabs->iTheLink = this;
        // Playing starts at the frame from which the hint is drawn brighter.
        movDes->gotoAndPlay(kHintDrag);
        watchRelease_ = true;
        return;
    }
    iLabs->iDoLink = 0;
    iDelete(false);
}

void iTube::stoplink() {
    watchRelease_ = false;
    iLinking = false;
    movDes->gotoAndStop(1);
    initTube();
    iLabs->iDoLink = 0;
}

void iTube::iLinkTo2(iBase& container) {
    auto* c = dynamic_cast<iDevice*>(&container);
    if (!c || !iDv1) return;
    d2->visible = false;
    c->iSetLid(true);
    // With this cleared, the release that follows the join no longer runs stoplink, which would
    // show the loose end again and move it back to its rest.
    watchRelease_ = false;
    iLinking = false;
    movDes->gotoAndStop(1);
    movDes->visible = false;
    iDv2 = c;
    iDv1->device->cLink(iDv2->device);
    iDv2->device->cLink(iDv1->device);
    // The models are remembered weakly, so the links can still be undone from them without the
    // views, and the tube does not keep them alive.
    model1_ = iDv1->device;
    model2_ = iDv2->device;
    iLabs->playSound("inmIr");
    iLabs->iSortDepth();
    watchPresses_ = false;
    iProgLink();
}

void iTube::iLinkUp() {
    iDv1 = dynamic_cast<iDevice*>(iLabs->view(iDvNm1));
    if (!iDv1) return;
    iDv1->iSetLid(true);
    visible = true;
    movDes->gotoAndStop(1);
    // Both names are looked up among the lab's views, so the containers have to be there first. If
    // the second is not found, the tube waits with a loose end as a new one does; if the first is
    // not, it stays hidden.
    if (auto* second = dynamic_cast<iDevice*>(iLabs->view(iDvNm2))) {
        iLinkTo2(*second);
    } else {
        watchPresses();
        initTube();
    }
}

// Each model drops the link to the other that this tube made, wherever it now stands in
// the model's list.
void iTube::dropModelLinks() {
    auto a = model1_.lock(), b = model2_.lock();
    auto drop = [](cDevice& from, const cDevice* to) {
        for (size_t i = 0; i < from.cLinkTo.size(); ++i)
            if (from.cLinkTo[i].lock().get() == to) return from.cDisLink(i);
    };
    if (a) drop(*a, b.get());
    if (b) drop(*b, a.get());
}

void iTube::iDelete(bool) {
    if (!iLife) return;
    if (iDv1) iDv1->iSetLid(false);
    watchPresses_ = watchRelease_ = false;
    if (iDv1 && iDv2) {
        iDv2->iSetLid(false);
        dropModelLinks();
    }
    // The lab may be following another tube's drag, so its state is reset only if it points to
    // this one. It must not keep a pointer to a tube that is being removed.
    if (iLabs->iTheLink == this) {
        iLabs->iTheLink = nullptr;
        iLabs->iDoLink = 0;
    }
    iLabs->iRemove(*this);
}

void iTube::iProg() {
    if (!iLife) return;
    // The button uses the stoppers' places from before this call's redraw, so it follows moving
    // containers one call behind.
    btnClose->x = (y1->x + y2->x) / 2;
    btnClose->y = (y1->y + y2->y) / 2;
    btnClose->visible = iDv2 != nullptr;
    if (iDv2 || iLinking) iProgLink();
    if (iDv1 && iDv2 && (!iDv1->iLife || !iDv2->iLife)) iDelete(false);
}

void iTube::iProgLink() {
    if (!iDv1) return;
    const QPointF p1 = mouthOf(*iDv1);
    QPointF p2;
    if (iDv2) {
        p2 = mouthOf(*iDv2);
        alpha = (iDv1->Device_1->alpha + iDv2->Device_1->alpha) / 2;
    } else {
        const QPointF finger = iLabs->stage() ? iLabs->stage()->pointer() : QPointF();
        if (finger.x() < 0 || finger.x() > Stage::kWidth) {
            // A finger past the left or right edge ends the drag and folds the tube onto the first
            // mouth. watchRelease_ stays set, so the release still brings the loose end back to
            // its rest.
            iLinking = false;
            iLabs->iDoLink = 0;
            movDes->gotoAndStop(1);
            p2 = p1;
        } else {
            // The loose end is drawn above the finger so that the hand does not cover it: a finger
            // at y 500 puts it at 380, and drawBetween sets the hint 120 lower, back on the
            // finger.
            p2 = stageToLocal(finger) - QPointF(0, kFingerGap);
        }
    }
    drawBetween(p1, p2);
}

void iTube::drawBetween(QPointF p1, QPointF p2) {
    d3->x = y1->x = d1->x = p1.x();
    d3->y = y1->y = d1->y = p1.y();
    y2->x = d2->x = p2.x();
    y2->y = d2->y = p2.y();
    movDes->x = p2.x();
    movDes->y = p2.y() + kFingerGap;
    const QPointF delta = p2 - p1;
    static_cast<TubeBody&>(*d).length = std::hypot(delta.x(), delta.y());
    // The body is drawn upward from the first end: turned clockwise toward the second, also
    // when the two mouths stand level or one right above the other.
    if (delta.x() != 0 || delta.y() != 0)
        d3->rotation = std::atan2(delta.x(), -delta.y()) * 180 / M_PI;
}

void iTube::iForget(iBase& gone) {
    iBase::iForget(gone);
    if (&gone != iDv1 && &gone != iDv2) return;
    // iDelete still needs both pointers to lift the lids and drop the model links, so they are
    // cleared only after it.
    iDelete(false);
    iDv1 = iDv2 = nullptr;
}
