/*
 * Carries a substance from its tile to a container and turns the finger's height into an amount.
 * iSet takes the tile and its state and has to come before iDrag, since iDo reads the tile. Stage
 * moves then run follow, which moves the drawing with the finger or, over a container, hands over
 * to iGo and iDo. iDo keeps the chosen grams in M, and iStopDrag gives the last M to AddChem and
 * plays the pour. The preview is looked up through iHasObj, so it must be hidden before iHasObj
 * changes.
 */
#include "panel/iDragger.h"

#include "bench/NumberText.h"
#include "bench/SubBand.h"
#include "bench/iBase.h"
#include "bench/iLab.h"
#include "db/cDb.h"
#include "panel/SubstanceChooser.h"
#include "panel/iAms.h"
#include "panel/iElement.h"
#include "panel/iPan.h"
#include "platform/gui/Stage.h"
#include "platform/gui/TextField.h"
#include "sim/cDevice.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Frame 1 and four sections of 15 frames: solid 2 to 16, liquid 17 to 31, gas 32 to 46, mixture 47
// to 61.
constexpr int kFrames = 61;
constexpr double kScale = 250; // steps of the finger's scale
constexpr double kBodyX =
    24; // the drawing's centre right of the dragger's point, clear of the vessel

QColor rgb(int colour, double alpha) {
    QColor c((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

// How far into its section a frame is (1 to 15), and the tilt of the pour at it, degrees.
int stepIn(int frame, int state) {
    return frame - iDragger::sectionOf(state) + 1;
}
double tiltAt(int step) {
    // Step 4 tilts by 18.75 degrees, and step 7 reaches the full 75, which holds to the end of the
    // section.
    return step < 4 ? 0 : -std::min(1.0, (step - 3) / 4.0) * 75;
}

// A falling stream or a fall of grains under the mouth of the dragger while it pours.
std::shared_ptr<Clip> pourClip(const char* name, bool grains) {
    auto clip = std::make_shared<Clip>(name, 12);
    clip->touchEnabled = false;
    clip->visible = false;
    clip->setPainter(
        [grains](QPainter& p, int frame) {
            p.setRenderHint(QPainter::Antialiasing);
            // The stream grows by 20 units a frame to 80 at frame 4, then fades from frame 9
            // (0.75) to nothing at frame 12.
            const double fall = std::min(1.0, frame / 4.0) * 80;
            const double fade = frame > 8 ? (12 - frame) / 4.0 : 1;
            p.setOpacity(p.opacity() * fade);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255));
            if (grains) {
                for (int i = 0; i < 16; ++i)
                    p.drawEllipse(
                        QPointF(std::sin(i * 2.3) * 5, std::fmod(i * 13.0 + frame * 9, fall + 1)),
                        2.2, 2.2);
            } else {
                QPainterPath stream;
                stream.moveTo(-6, 0);
                stream.cubicTo(-7, fall * 0.5, -3, fall * 0.8, -3.5, fall);
                stream.lineTo(3.5, fall);
                stream.cubicTo(3, fall * 0.8, 6, fall * 0.5, 6, 0);
                p.drawPath(stream);
                // A bright core, so that even a clear liquid reads as a stream.
                p.setPen(QPen(QColor(255, 255, 255), 1.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(-1, 2), QPointF(-1, fall - 2));
            }
        },
        QRectF(-10, 0, 20, 90));
    // The script is stored in the clip itself, so it takes a raw pointer; a shared one would make
    // the clip own itself and never be freed.
    clip->setScript(12, [raw = clip.get()] {
        raw->stop();
        raw->visible = false;
    });
    return clip;
}

} // namespace

double iDragger::amountOf(int n) {
    // The scale gets coarser as it rises: tenths up to step 99 (9.9), then whole numbers, 10 at
    // step 100, 20 at 150, 40 at 190 and 100 at 250. The offsets make the pieces meet, so the
    // amount never jumps back.
    if (n < 100) return n / 10.0;
    if (n < 150) return roundHalfUp(n / 5.0) - 10;
    if (n < 190) return roundHalfUp(n / 2.0) - 55;
    return n - 150;
}

iDragger::iDragger(iPan& pan) : Clip("iTapper", kFrames), pan_(pan) {
    touchEnabled = false;
    touchChildren = false;
    visible = false;
    setPainter([](QPainter&, int) {}, QRectF(kBodyX - 40, -70, 80, 120));
    // States 1 to 3 have a label each; the fourth is for mixtures, whose state is 0.
    for (int state = 1; state <= 4; ++state) {
        auto inner = std::make_shared<DisplayObject>("iInner" + std::to_string(state));
        // The chooser's formula markup is large; the label shows it at half size.
        auto name = std::make_shared<TextField>("txtName", 96, 40);
        name->scaleX = name->scaleY = 0.5;
        name->x = kBodyX - 24;
        name->y = -33;
        name->fontSize = 13;
        name->bold = true;
        name->color = QColor(0x1C, 0x27, 0x33);
        name->align = TextField::Align::Center;
        inner->addChild(name);
        inner->visible = false;
        addChild(inner);
    }
    Powder = pourClip("Powder", true);
    Fluid = pourClip("Fluid", false);
    addChild(Powder);
    addChild(Fluid);
    for (int state = 0; state <= 3; ++state) {
        const int first = sectionOf(state);
        // Each section holds at its third frame, the hanging pose. The pour starts on the frame
        // after this stop and so runs on to the last frame, where the dragger hides itself.
        setScript(first + 2, [this] { stop(); });
        setScript(first + kSection - 1, [this] {
            stop();
            visible = false;
        });
    }
    // The stage's handlers can outlive the dragger. alive_ dies with it, so the expired check must
    // come before any member is read.
    std::weak_ptr<bool> alive = alive_;
    pan.iStage.on(TouchKind::Move, [this, alive](const TouchEvent& ev) {
        if (!alive.expired() && dragging_ && ev.id == 0) follow(ev.stagePos);
    });
    pan.iStage.on(TouchKind::End, [this, alive](const TouchEvent& ev) {
        if (!alive.expired() && dragging_ && ev.id == 0) iStopDrag();
    });
}

void iDragger::paint(QPainter& p) const {
    const int state = iType;
    const int step = stepIn(currentFrame(), state);
    // Frame 1 lies in no section, and a frame of another state's section is out of range here, so
    // nothing is drawn.
    if (step < 1 || step > kSection) return;
    const iElement* tile = e.get();
    const int colour = tile ? tile->iColor : 0xFFFFFF;
    // A nearly clear substance is still drawn at a quarter opacity, so that the bottle doesn't
    // look empty.
    const double opacity = tile ? std::max(0.25, tile->iAlp) : 1;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kBodyX, 0);
    QPainterPath glass;
    QRectF fill;
    if (state == 1) {
        // A wide-mouthed jar of the powder.
        glass.moveTo(-18, -46);
        glass.lineTo(18, -46);
        glass.lineTo(18, -38);
        glass.quadTo(28, -34, 28, -22);
        glass.lineTo(28, 34);
        glass.quadTo(28, 42, 20, 42);
        glass.lineTo(-20, 42);
        glass.quadTo(-28, 42, -28, 34);
        glass.lineTo(-28, -22);
        glass.quadTo(-28, -34, -18, -38);
        glass.closeSubpath();
        fill = QRectF(-28, 0, 56, 42);
    } else if (state == 3) {
        glass.addRoundedRect(QRectF(-24, -44, 48, 84), 20, 20);
        fill = QRectF(-24, -44, 48, 84);
    } else {
        // A reagent bottle.
        glass.moveTo(-8, -50);
        glass.lineTo(-8, -36);
        glass.cubicTo(-26, -32, -26, -24, -26, -16);
        glass.lineTo(-26, 34);
        glass.quadTo(-26, 42, -18, 42);
        glass.lineTo(18, 42);
        glass.quadTo(26, 42, 26, 34);
        glass.lineTo(26, -16);
        glass.cubicTo(26, -24, 26, -32, 8, -36);
        glass.lineTo(8, -50);
        glass.closeSubpath();
        fill = QRectF(-26, -12, 52, 54);
    }
    p.fillPath(glass, QColor(255, 255, 255, 40));
    // This inner save limits the clip to the contents; the gloss and the outline after it are
    // drawn unclipped.
    p.save();
    p.setClipPath(glass);
    if (state == 1) {
        // A heap of grains, its top a little rounded.
        QPainterPath heap;
        heap.moveTo(-30, 42);
        heap.lineTo(-30, 4);
        heap.quadTo(0, -6, 30, 4);
        heap.lineTo(30, 42);
        heap.closeSubpath();
        p.fillPath(heap, rgb(colour, std::max(0.6, opacity)));
        p.setPen(QPen(QColor(255, 255, 255, 70), 1.2));
        // The grains are scattered by fixed remainders and not at random, so they stay put from
        // one repaint to the next.
        for (int i = 0; i < 18; ++i)
            p.drawPoint(QPointF(-24 + std::fmod(i * 13.7, 48), 8 + std::fmod(i * 7.3, 30)));
    } else {
        p.fillRect(fill, state == 0 ? QColor(0xFF, 0xB5, 0x47, 120)
                                    : rgb(colour, opacity * (state == 3 ? 0.6 : 1)));
    }
    p.restore();
    QLinearGradient gloss(QPointF(-26, 0), QPointF(26, 0));
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(0.3, QColor(255, 255, 255, 0));
    gloss.setColorAt(1, QColor(255, 255, 255, 50));
    p.fillPath(glass, gloss);
    p.setPen(QPen(QColor(0xEE, 0xF3, 0xF7), 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);
    {
        // The label the name sits on.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xEE, 0xF3, 0xF7, 230));
        p.drawRoundedRect(QRectF(-23, -34, 46, 22), 4, 4);
    }
    p.restore();
}

void iDragger::advance() {
    // The clip moves on first, so the tilt below belongs to the frame about to be shown.
    Clip::advance();
    // Tipped to pour (the stream keeps falling straight down), with a little sway while it
    // hangs from the finger.
    const int step = stepIn(currentFrame(), iType);
    // Steps 1 to 3 turn it by -3, 0 and 3 degrees; later steps take the tilt alone.
    rotation = tiltAt(step) + (step >= 1 && step <= 3 ? (step - 2) * 3 : 0);
    Powder->rotation = Fluid->rotation = -rotation;
}

void iDragger::iSet(iElement& tile) {
    e = std::static_pointer_cast<iElement>(tile.shared_from_this());
    iType = tile.iSt;
    // Goes by iType, so the state must be set before this.
    hangingPose();
    for (int state = 1; state <= 4; ++state) {
        DisplayObject* inner = child("iInner" + std::to_string(state));
        const bool mine = state == (iType == 0 ? 4 : iType);
        inner->visible = mine;
        if (mine) static_cast<TextField*>(inner->child("txtName"))->setHtml(tile.iRNm);
    }
}

void iDragger::hangingPose() {
    gotoAndPlay(sectionOf(iType));
}

void iDragger::iDrag() {
    if (e) e->visible = false;
    visible = true;
    rotation = 0;
    // dragging_ lasts until the finger lets go; following_ is off while the dragger is parked
    // beside a container.
    dragging_ = following_ = true;
    follow(pan_.iStage.pointer());
}

void iDragger::follow(QPointF at) {
    if (following_) {
        x = at.x();
        y = at.y() + 40;
    }
    // The test runs on parked moves too: that is how the finger leaving a container is noticed,
    // and how the amount changes while it stays over one.
    iBase* over = pan_.myLab.iHitTap();
    if (over) iGo(*over);
    else if (iHasObj)
        iGoBack();
}

DisplayObject* iDragger::preview() const {
    return iHasObj ? iHasObj->find("PreSub") : nullptr;
}

void iDragger::hidePreview() {
    if (DisplayObject* pre = preview()) pre->visible = false;
    pan_.Ams->iClose();
}

void iDragger::iGo(iBase& o) {
    if (!pan_.iTap) return;
    if (&o == iHasObj) {
        iDo(o);
        return;
    }
    // Clears the container left behind when the finger goes straight from one to the next; it must
    // run while iHasObj still names the old one.
    hidePreview();
    hangingPose();
    iHasObj = &o;
    following_ = false;
    x = o.x + 60;
    y = o.y - 70;
    if (auto* pre = dynamic_cast<Clip*>(preview())) {
        // The preview has a frame for each state: 1 mixture, 2 solid, 3 liquid, 4 gas.
        pre->gotoAndStop(iType + 1);
        pre->visible = true;
    }
    pan_.Ams->iSet(o);
    pan_.Ams->iStart(1);
    iDo(o);
}

void iDragger::iGoBack() {
    hidePreview();
    iHasObj = nullptr;
    hangingPose();
    following_ = true;
    x = pan_.iStage.pointer().x();
    y = pan_.iStage.pointer().y() + 40;
}

void iDragger::iDo(iBase& o) {
    const double pointerY = pan_.iStage.pointer().y();
    const DisplayObject* body = o.find("Device_3");
    const double H = 0.8 * (body ? body->bounds(&o).height() : 100);
    // Counts up from 15 units below the container's origin and stops at 80% of the body's height.
    // With a body 100 high, H is 80, and a finger 24 units up gives step 75, an amount of 7.5.
    iHt = std::clamp(o.y + 15 - pointerY, 0.0, H);
    const int n = static_cast<int>(roundHalfUp(iHt / H * kScale));
    double v = amountOf(n);
    const std::string& key = e->iNm;
    const cDb& db = pan_.myDb;
    const auto* device = dynamic_cast<const cDevice*>(o.cDv.get());
    const double room = device ? device->cVol : 250;
    const bool watch = o.iType == "Watch";
    // A density that isn't a number counts as 1, and such a molar mass as 0, which leaves the
    // moles out.
    const double density =
        db.cLoad(key, "cDensity").is_number() ? db.cLoad(key, "cDensity").get<double>() : 1;
    const double molar = db.cLoad(key, "mm").is_number() ? db.cLoad(key, "mm").get<double>() : 0;
    double level = 0, mass = 0;
    std::string shown, unit;
    if (iType == 2 || iType == 3) {
        // For liquids and gases the scale reads mL. A watch takes a fixed 0.5, and the lowest
        // choice is 0.1, so letting go at the bottom still pours something. With H at 80, 50 mL of
        // density 0.8 in a room of 250 is 40 g and a level of 16.
        if (watch) v = 0.5;
        if (v <= 0) v = 0.1;
        mass = v * density;
        level = v / room * H;
        shown = numberText(v);
        unit = "mL";
    } else if (iType == 1) {
        // For solids the scale reads grams, and the volume for the level comes from the density:
        // 20 g of density 2 fill 10 of 250, a level of 3.2 when H is 80. On a watch the volume is
        // fixed at 0.5 and the mass follows from it.
        mass = v;
        if (watch) {
            v = 0.5;
            mass = 0.5 * density;
        }
        if (mass <= 0) mass = 0.1;
        level = mass / density / room * H;
        shown = numberText(mass);
        unit = "g";
    } else {
        // A mixture's number serves as grams and directly as the preview's level, without density
        // or room.
        if (v <= 0) v = 0.1;
        mass = v;
        level = v;
        shown = numberText(v);
        unit = "g";
    }
    // Moles are rounded to one decimal, so 20 g at 40 g/mol shows 0.5; mixtures show none.
    const std::string moles =
        iType == 0 || molar <= 0 ? "" : numberText(std::round(mass / molar * 10) / 10);
    pan_.Ams->show(shown, unit, moles);
    if (iType != 0 && !(watch && iType >= 2)) pan_.Ams->setNarrow(v <= 10);
    // Kept for iStopDrag, which pours this amount without reading the finger again.
    M = mass;
    pan_.Ams->x = o.x - 46;
    pan_.Ams->y = pointerY;
    showPreview(level);
}

void iDragger::showPreview(double level) {
    auto* pre = dynamic_cast<Clip*>(preview());
    if (!pre) return;
    // bac3 is the lower edge on the base, bac1 the body that rises to the level, bac2 the
    // upper edge on top of it.
    if (auto* body = dynamic_cast<SubBand*>(pre->find("bac1"))) {
        // The band grows to the level while the parts on top move to -level, since y runs
        // downwards; the three must change together or the surface comes apart from the body.
        body->height = level;
        if (iType != 0) {
            body->look.color = static_cast<QRgb>(e->iColor);
            // The limits keep a clear substance visible and a strong one see-through. A mixture
            // keeps the look its preview frame has.
            body->look.colorAlpha = std::clamp(e->iAlp, 0.25, 0.85);
            body->look.pattern = e->iPt;
        }
    }
    if (DisplayObject* top = pre->find("bac2")) top->y = -level;
    if (DisplayObject* surface = pre->find("SubSurface")) surface->y = -level;
}

void iDragger::iStopDrag() {
    dragging_ = following_ = false;
    if (e) e->visible = true;
    // Let go away from any container: nothing is poured and the dragger hides at once.
    if (!iHasObj) {
        visible = false;
        pan_.Ams->iClose();
        pan_.iTap = false;
        return;
    }
    iBase* o = iHasObj;
    // Needs iHasObj to find the preview, so it is cleared only further down.
    hidePreview();
    x = o->x + 60;
    y = o->y - 70;
    pan_.myLab.cancelAll();
    pan_.subs->AddChem(*o, M, *e);
    iHasObj = nullptr;
    // Starts at step 4, just past the stop of the hanging pose; a liquid plays frames 20 to 31 and
    // then hides.
    gotoAndPlay(sectionOf(iType) + 3);
    // Only liquids use the stream; solids, gases and mixtures fall as grains.
    const std::shared_ptr<Clip>& pour = iType == 2 ? Fluid : Powder;
    pour->alpha = iType == 2 ? 0.3 : 0.5;
    const int colour = iType == 0 ? 0xFFFFFF : e->iColor;
    // The clips are painted white, so the tint alone gives the colour: 0xFF8000 becomes 1, about
    // 0.5 and 0.
    pour->tint = {((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                  (colour & 0xFF) / 255.0};
    pour->x = kBodyX;
    pour->y = -48; // the mouth
    pour->visible = true;
    pour->gotoAndPlay(1);
    // While this is off, iGo turns containers away.
    pan_.iTap = false;
}
