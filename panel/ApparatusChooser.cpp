/*
 * Turns touches on a sliding strip of pictures into new bench objects. A press is recorded by
 * setmd, and setmm then decides between two gestures: a sideways move slides the strip, which
 * setmu may let glide on, and a downward move sets seton. While seton is set, a move over a
 * picture goes through press to pCreate, which makes a world model and its view, or starts the
 * lid's drag. The tube needs no pull. These steps work once eCD(1) has connected the buttons.
 */
#include "panel/ApparatusChooser.h"

#include "bench/ActionType.h"
#include "bench/iBase.h"
#include "bench/iLab.h"
#include "bench/iReport.h"
#include "panel/ChooserTray.h"
#include "panel/TextStyle.h"
#include "panel/iPan.h"
#include "platform/gui/Stage.h"
#include "platform/sound/SoundPlayer.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

#include <algorithm>
#include <cmath>

// The order here is the order on the strip. The two lamps share the type Heater, so kind tells
// them apart. The rows for tube and lid leave kind and marker empty because press handles them by
// type.
const std::array<ApparatusButton, 17> ApparatusChooser::kButtons{{
    {"btnBeaker", "Beaker1", "cDevice", "Beaker", "Beaker\n250 mL", "Beaker(250mL)"},
    {"btnBeaker2", "Beaker2", "cDevice", "Beaker2", "Beaker\n100 mL", "Beaker(100mL)"},
    {"btnCF", "Awl", "cDevice", "Awl", "Erlenmeyer\n250 mL", "Erlenmeyer flask(250mL)"},
    {"btnCF2", "Awl2", "cDevice", "Awl2", "Erlenmeyer\n100 mL", "Erlenmeyer flask(100mL)"},
    {"btnGC", "GasBottle", "cDevice", "GB", "Gas\nbottle", "Gas bottle"},
    {"btnFlask", "Boiler", "cDevice", "Boiler", "Flask\n250 mL", "Flask(250mL)"},
    {"btnFlask2", "Boiler2", "cDevice", "Boiler2", "Flask\n100 mL", "Flask(100mL)"},
    {"btnTesttube", "TT", "cDevice", "TT", "Test\ntube", "Test tube"},
    {"btnWatch", "Watch", "cDevice", "Watch", "Watch\nglass", "Watch glass"},
    {"btnBowl", "Bowl", "cDevice", "Bowl", "Evaporating\ndish", "Evaporating dish"},
    {"btnFunnel", "Funnel", "cDevice", "Funnel", "Funnel", "Funnel"},
    {"btnAl", "Heater", "cHeater1", "Heater", "Alcohol\nlamp", "Alcohol lamp"},
    {"btnAb", "Heater", "cHeater2", "Ab", "Bunsen\nburner", "Bunsen burner"},
    {"btnTripod", "Tripod", "cTripod", "Tripod", "Tripod", "Tripod"},
    {"btnSs", "SteelStand", "cStructure", "Ss", "Steel\nstand", "Steel stand"},
    {"btnTube", "Tube", "", "", "Glass\ntube", "Glass tube"},
    {"btnLid", "Lid", "", "", "Lid", "Lid"},
}};

namespace {

constexpr double kPictureY = 92; // centre of the pictures in the tray
constexpr double kFirstX = 56;   // stage x of the first picture with the strip at its start
constexpr double kFlingClamp = 15;
constexpr double kFlingAbove = 5;

// The world class and the view kind that a chooser class makes.
struct Making {
    const char* worldClass;
    const char* viewKind;
};

// A kind that matches none of the tests falls through to the tube, which is how "cTube" is served.
Making makingOf(const std::string& kind) {
    if (kind == "cDevice") return {"cDevice", "iDevice"};
    if (kind == "cStructure") return {"cStructure", "iStructure"};
    if (kind == "cTripod") return {"cTripod", "iTripod"};
    if (kind == "cHeater1") return {"cHeater", "iHeater1"};
    if (kind == "cHeater2") return {"cHeater", "iHeater2"};
    return {"cTube", "iTube"};
}

// The glass picture of a strip button, with its hit area a little larger than the drawing.
class StripButton : public DisplayObject {
  public:
    explicit StripButton(const char* name) : DisplayObject(name) {}
    QRectF ownBounds() const override { return QRectF(-44, -62, 88, 124); }
};

} // namespace

ApparatusChooser::ApparatusChooser(iPan& pan, DisplayObject& page) : pan_(pan) {
    buildStrip(page);
    iTube = placedArt("iTube", "chooser", "dragTube", QPointF());
    iLid = placedArt("iLid", "chooser", "dragLid", QPointF());
    for (ArtObject* image : {iTube.get(), iLid.get()}) {
        image->visible = false;
        image->touchEnabled = false;
    }
    listenOnStage();
}

void ApparatusChooser::buildStrip(DisplayObject& page) {
    strip = std::make_shared<DisplayObject>("equipItems");
    strip->x = kStart;
    const TextStyle caption{11, QColor(0xC9, 0xD6, 0xE0), false, TextField::Align::Center};
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const ApparatusButton& b = kButtons[i];
        auto button = std::make_shared<StripButton>(b.button);
        // The strip's own offset is taken out again: the first picture is at 487 + 56 = 543 in the
        // strip, which is 56 with the strip at -487. The last, at 2015, comes to 978 when the
        // strip is at -1037.
        button->x = -kStart + kFirstX + static_cast<double>(i) * kSpacing;
        button->y = kPictureY;
        // iSet looks pictures up by this name; tube and lid have no marker and take their type.
        const std::string pictureName = std::string("q") + (*b.marker ? b.marker : b.type);
        button->addChild(
            placedArt(pictureName, "chooser", QString("eq") + b.button, QPointF(0, -10)));
        auto words = makeText("caption", "", QRectF(-46, 44, 92, 36), caption);
        words->setHtml(QString(b.caption).replace("\n", "<br>"));
        button->addChild(words);
        button->on(TouchKind::Move, [this, &b](const TouchEvent& e) { press(b, e); });
        strip->addChild(button);
    }
    strip->on(TouchKind::Begin, [this](const TouchEvent& e) { setmd(e); });
    page.addChild(strip);
}

void ApparatusChooser::listenOnStage() {
    // The stage may outlive the chooser; the weak pointer expires with it, and the handlers then
    // do nothing.
    std::weak_ptr<bool> panel = alive_;
    pan_.iStage.on(TouchKind::Move, [this, panel](const TouchEvent& e) {
        if (!panel.expired() && watchingMoves_) setmm(e);
    });
    pan_.iStage.on(TouchKind::End, [this, panel](const TouchEvent&) {
        if (!panel.expired() && watchingRelease_) setmu();
    });
    // The release reaches the container under the finger before the stage, so the container
    // takes the tube or lid before the image goes.
    pan_.iStage.on(TouchKind::Release, [this, panel](const TouchEvent&) {
        if (!panel.expired() && toolDragged_) endToolDrag();
    });
}

void ApparatusChooser::doAddEquip() {
    pan_.myLab.cancelAll();
    strip->x = iSexPx;
    crsn = true;
}

void ApparatusChooser::eCD(int n) {
    connected_ = n == 1;
    crsn = false;
}

// Clears what the last gesture left, so that a plain tap neither makes an object nor flings the
// strip with an old speed.
void ApparatusChooser::setmd(const TouchEvent& e) {
    if (!connected_) return;
    seton = false;
    stopFling();
    setp = e.stagePos;
    lastX_ = e.stagePos.x();
    setmovesp = 0;
    watchingMoves_ = watchingRelease_ = true;
}

void ApparatusChooser::setmm(const TouchEvent& e) {
    setmovesp = e.stagePos.x() - lastX_;
    lastX_ = e.stagePos.x();
    gosetmovesp = 0;
    if (dragging_) {
        // The strip follows the finger; the speed stays current for the fling.
        strip->x += setmovesp;
        clampStrip();
        return;
    }
    const double dx = std::abs(e.stagePos.x() - setp.x());
    const double dy = e.stagePos.y() - setp.y();
    // Downward is tested first and wins: a move of 30 across and 26 down arms creation, 30 across
    // and 10 down starts a slide. Arming ends the watch, so this press can no longer slide the
    // strip.
    if (dy > kArm) {
        seton = true;
        watchingMoves_ = watchingRelease_ = false;
    } else if (dx > kArm) {
        dragging_ = true;
    }
}

void ApparatusChooser::setmu() {
    watchingMoves_ = watchingRelease_ = false;
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (!wasDragging || std::abs(setmovesp) <= kFlingAbove) return;
    // A last move of 40 flings at 15 units a frame, one of 5 or less not at all.
    gosetmovesp = std::clamp(setmovesp, -kFlingClamp, kFlingClamp);
    fling_ = pan_.iStage.runUntil([this] {
        double& s = gosetmovesp;
        if (std::abs(s) <= 0.3) {
            fling_ = 0;
            return true;
        }
        strip->x += s;
        // The fixed 1 in the numerator makes the speed fall relatively faster near zero: 15 drops
        // to 14.2, 1 to 0.9. At 0.3 or less the fling ends.
        s -= s > 0 ? (s + 1) / 20 : (s - 1) / 20;
        clampStrip();
        return false;
    });
}

void ApparatusChooser::stopFling() {
    if (fling_) pan_.iStage.removeFrameHandler(fling_);
    fling_ = 0;
    gosetmovesp = 0;
}

void ApparatusChooser::clampStrip() {
    strip->x = std::clamp(strip->x, kStart - kTravel, kStart);
}

// Runs on moves over a picture. The tube starts at the first one unless the strip slides; the
// others wait for seton, which is used up here so that one pull makes one object.
void ApparatusChooser::press(const ApparatusButton& b, const TouchEvent& e) {
    if (!connected_ || pan_.trayPage() != ChooserTray::Apparatus) return;
    const std::string type = b.type;
    if (type == "Tube") {
        if (!dragging_ && !toolDragged_) dragTool(*iTube, true);
        return;
    }
    if (!seton) return;
    seton = false;
    if (type == "Lid") {
        dragTool(*iLid, false);
        return;
    }
    if (pCreate(type, b.kind, &e)) iSet(b.marker);
}

void ApparatusChooser::dragTool(ArtObject& image, bool isTube) {
    toolDragged_ = true;
    image.visible = true;
    image.x = pan_.iStage.pointer().x();
    image.y = pan_.iStage.pointer().y();
    pan_.iStage.startDrag(image, true);
    (isTube ? pan_.myLab.iIsTube : pan_.myLab.iIsLid) = true;
    pan_.doblack1();
}

void ApparatusChooser::endToolDrag() {
    toolDragged_ = false;
    pan_.iStage.stopDrag();
    iTube->visible = iLid->visible = false;
    pan_.myLab.iIsTube = pan_.myLab.iIsLid = false;
}

// Model, contents and view share the number in pan_.num: at 7 a beaker becomes d7, g7 and id7. The
// number moves on once the view exists, so a failed attempt leaves it for the next. Returns null
// when nothing was made.
iBase* ApparatusChooser::pCreate(const std::string& type, const std::string& kind,
                                 const TouchEvent* e) {
    iLab& lab = pan_.myLab;
    cDomain& world = *lab.cDm;
    const Making making = makingOf(kind);
    const std::string number = std::to_string(pan_.num);
    std::shared_ptr<Box> model;
    std::shared_ptr<Box> contents;
    if (kind == "cDevice") {
        // The group comes first because the device is made with it.
        contents = world.cCreate("g" + number, "cGroup");
        model = world.cCreate("d" + number, "cDevice", std::static_pointer_cast<cGroup>(contents),
                              type);
    } else {
        model = world.cCreate("d" + number, making.worldClass, nullptr, type);
    }
    iBase* view = model ? lab.iCreate("id" + number, making.viewKind, model) : nullptr;
    if (!view) {
        // No view of that kind on this bench yet: nothing is made.
        if (model) world.cRemove2(model->cName);
        if (contents) world.cRemove2(contents->cName);
        return nullptr;
    }
    lab.sound->play("mIr", 0, 0.6);
    const QPointF at = e ? e->stagePos : pan_.iStage.pointer();
    view->x = at.x();
    view->y = at.y();
    ++pan_.num;
    // A tube is handed to iTheLink and returns before the drag and the report.
    if (kind == "cTube") {
        lab.iTheLink = view;
        return view;
    }
    view->iDrag(e ? e->id : 0);
    pan_.ReportDevice(view->iUID);
    return view;
}

// A marker hides its picture and is remembered; an empty marker shows the remembered one again.
// iSet("Beaker") hides qBeaker, and a later iSet("") brings it back.
void ApparatusChooser::iSet(const std::string& marker) {
    if (pan_.trayPage() != ChooserTray::Apparatus) return;
    if (!marker.empty()) {
        iPreSet = marker;
        if (DisplayObject* picture = strip->find("q" + marker)) picture->visible = false;
        iSexPx = strip->x;
        return;
    }
    if (DisplayObject* picture = strip->find("q" + iPreSet)) picture->visible = true;
}

// Needs an armed press and, on success, sets iDoLink; cCreateTubeSuper does neither.
void ApparatusChooser::cCreateTube() {
    if (!seton) return;
    seton = false;
    if (pCreate("Tube", "cTube", nullptr)) pan_.myLab.iDoLink = 1;
}

// The view kind matters for heaters: type Heater with iHeater2 skips the alcohol lamp's row and
// gives "Bunsen burner".
std::string ApparatusChooser::displayName(const std::string& type, const std::string& viewKind) {
    for (const ApparatusButton& b : kButtons)
        if (b.type == type && (type != "Heater" || makingOf(b.kind).viewKind == viewKind))
            return b.uid;
    return type;
}

iBase* ApparatusChooser::cCreateTubeSuper() {
    return pCreate("Tube", "cTube", nullptr);
}
