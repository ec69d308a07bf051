/*
 * Shows the buttons beside the selected bench object, the temperature board of a steel ring and
 * the dialog that stores a mixture. iSet takes the selection, picks a page by the object's type
 * and lays out its buttons; press then acts on the object kept in iDv. iVisible says whether the
 * control should be shown, and iProg fades towards that on each advance while stepping_ holds. The
 * Save page is entered from its button and can be left by save, by cancelSave or at the end of a
 * fade-out.
 */
#include "bench/iControl.h"

#include "bench/Palette.h"
#include "bench/iBase.h"
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "bench/iSteelRing.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "platform/gui/TextField.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A page's place here sets its frame, index + 2: "TT" is 2 and "Save" 8. Frame 1 stays without a
// name and is used when there is no page to show.
constexpr const char* kPages[] = {"TT",     "Funnel",    "Heater", "SteelStand",
                                  "Tripod", "SteelRing", "Save"};
constexpr double kColumnX = 84; // the buttons' column, right of the object (stage units)
constexpr double kTopY = -168;  // the first button, above the object's base
constexpr double kRowStep = 58;
constexpr double kButtonRadius = 25, kCaptionReach = 90; // a button's picture; its caption's end
constexpr double kGap = 4; // between a button and a vessel's own control

// Where the column stands beside the view, x and its first row's y: past the vessel's own
// controls shown now (its lid's remove button, its pour handle), beside a vessel raised to
// pour, on the left where the captions would run off the stage, and with its last button on
// the stage.
QPointF columnBeside(const iBase& view, size_t rows) {
    double x = kColumnX, top = kTopY;
    if (const auto* vessel = dynamic_cast<const iDevice*>(&view)) {
        if (const auto right = vessel->ownControlsRight())
            x = std::max(kColumnX, *right + kButtonRadius + kGap);
        if (vessel->iPouring) top += iDevice::kPourLift;
    }
    // At the usual 84 the captions end 174 units right of the object; where that is off the stage
    // the column is mirrored to the left.
    if (view.x + x + kCaptionReach > Stage::kWidth) x = -x;
    const double lastRow = top + kRowStep * static_cast<double>(rows > 0 ? rows - 1 : 0);
    // Four rows from -168 end at -168 + 3 * 58 = 6, so the last button reaches 31 below the
    // object's origin. Whatever passes the stage's bottom edge lifts the whole column; this step
    // never lowers it.
    top -= std::max(0.0, view.y + lastRow + kButtonRadius - Stage::kHeight);
    return {x, top};
}

struct ControlButton {
    const char* name;
    const char* icon;
    const char* caption;
};
// The names tie the parts together: buildPages makes a child of each name, buttonsOf offers it,
// iSet finds it and press acts on it. A new button therefore needs its name in buttonsOf and press
// too.
constexpr std::array<ControlButton, 5> kButtons{{
    {"btnLit", "ctlLit", "Light"},
    {"btnClear", "ctlClear", "Empty"},
    {"btnTube", "ctlTube", "Tube"},
    {"btnStore", "ctlStore", "Store"},
    {"btnClose", "ctlClose", "Delete"},
}};

// The buttons each page offers, top to bottom.
std::vector<std::string> buttonsOf(const std::string& page) {
    if (page == "TT") return {"btnClear", "btnTube", "btnStore", "btnClose"};
    if (page == "Funnel") return {"btnClear", "btnClose"};
    if (page == "Heater") return {"btnLit", "btnClose"};
    if (page == "SteelStand" || page == "Tripod") return {"btnClose"};
    return {};
}

// A named part that shows one SVG element and takes presses on its whole picture.
std::shared_ptr<ArtObject> art(std::string name, const char* element, QPointF at) {
    auto a = std::make_shared<ArtObject>(std::move(name), "control", element);
    a->x = at.x();
    a->y = at.y();
    return a;
}

std::shared_ptr<TextField> label(std::string name, const QString& text, QRectF box, double size,
                                 QColor color, TextField::Align align = TextField::Align::Center) {
    auto t = std::make_shared<TextField>(std::move(name), box.width(), box.height());
    t->x = box.left();
    t->y = box.top();
    t->setText(text);
    t->fontSize = size;
    t->color = color;
    t->align = align;
    t->touchEnabled = false;
    return t;
}

// A dark backing that keeps a caption readable over any part of the bench.
class CaptionBacking : public DisplayObject {
  public:
    explicit CaptionBacking(QRectF box) : box_(box) { touchEnabled = false; }
    void paint(QPainter& p) const override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x18, 0x20, 170));
        p.drawRoundedRect(box_, box_.height() / 2, box_.height() / 2);
    }
    QRectF ownBounds() const override { return box_; }

  private:
    QRectF box_;
};

} // namespace

iControl::iControl() : Clip("iCtrl", 8) {
    for (int i = 0; i < 7; ++i) setLabel(kPages[i], i + 2);
    buildPages();
    visible = false;
    alpha = 0;
    gotoAndStop(1);
}

void iControl::buildPages() {
    for (const ControlButton& b : kButtons) {
        auto button = art(b.name, "ctlButton", QPointF(kColumnX, 0));
        button->touchChildren = false; // the caption takes the finger too
        auto icon = art("", b.icon, QPointF());
        icon->touchEnabled = false;
        button->addChild(icon);
        // The light button shows a two-frame clip in place of its fixed icon, so that iSet can
        // match it to the burner.
        if (std::string(b.name) == "btnLit") {
            auto lit = std::make_shared<Clip>("movLit", 2);
            lit->touchEnabled = false;
            lit->setPainter(
                [](QPainter& p, int frame) {
                    SvgArt::draw(p, "control", frame == 2 ? "ctlLitOn" : "ctlLit");
                },
                QRectF(-22, -22, 44, 44));
            button->addChild(lit);
            icon->visible = false;
        }
        // Ends at 24 + 66 = 90, which kCaptionReach has to match for the test against the stage's
        // edge.
        button->addChild(std::make_shared<CaptionBacking>(QRectF(24, -12, 66, 24)));
        button->addChild(label("", b.caption, QRectF(32, -11, 60, 22), 14, Palette::kText,
                               TextField::Align::Left));
        const std::string name = b.name;
        button->on(TouchKind::Press, [this, name](const TouchEvent&) { press(name); });
        addChild(button);
    }
    auto board = std::make_shared<Clip>("Board", 2);
    board->setPainter([](QPainter& p, int) { SvgArt::draw(p, "control", "ctlBoard"); },
                      QRectF(-70, -24, 140, 48));
    board->touchEnabled = false;
    auto readout = label("txtNum", "", QRectF(-64, -14, 128, 28), 20, Palette::kAmber);
    txtNum = readout.get();
    board->addChild(readout);
    addChild(board);

    auto dialog = art("AnmSave", "ctlCard", QPointF());
    dialog->touchEnabled = true;
    dialog->addChild(label("", "Store as mixture", QRectF(-180, -92, 360, 30), 20, Palette::kText));
    auto field = std::make_shared<InputField>("txtName", 300, 44, 24);
    field->x = -150;
    field->y = -50;
    field->fontSize = 18;
    field->onEnter = [this] { save(); };
    txtName = field.get();
    dialog->addChild(field);
    dialog->addChild(label("movTitle", "Name the mixture", QRectF(-140, -40, 280, 24), 16,
                           Palette::kMuted, TextField::Align::Left));
    auto cancel = art("btnCancel", "ctlPill", QPointF(-80, 40));
    cancel->touchChildren = false;
    cancel->addChild(label("", "Cancel", QRectF(-60, -12, 120, 24), 17, Palette::kText));
    cancel->on(TouchKind::Press, [this](const TouchEvent&) { cancelSave(); });
    auto saveButton = art("btnSave", "ctlPillTeal", QPointF(80, 40));
    saveButton->touchChildren = false;
    auto look = std::make_shared<DisplayObject>("movSave");
    look->touchEnabled = false;
    look->addChild(label("", "Save", QRectF(-60, -12, 120, 24), 17, Palette::kInk));
    saveButton->addChild(look);
    saveButton->on(TouchKind::Press, [this](const TouchEvent&) { save(); });
    dialog->addChild(cancel);
    dialog->addChild(saveButton);
    addChild(dialog);
}

bool iControl::cancelSave() {
    if (page() != "Save") return false;
    // With no object iSet leaves the page alone, so this step is what gets off the Save page; with
    // one, iSet then picks the object's own page and hides the dialog.
    gotoAndStop("TT");
    iSet(iDv);
    return true;
}

std::string iControl::pageOf(const iBase& view) {
    const std::string& t = view.iType;
    if (view.isContainer()) return t == "Funnel" || t == "Watch" || t == "Bowl" ? "Funnel" : "TT";
    if (view.isHeater()) return "Heater";
    if (t == "SteelStand" || t == "Tripod") return t;
    if (t == "SteelRing") {
        const iBase* stand = view.iLink;
        // The ring has a page only while the stand that holds it has a heater in its base slot.
        const iBase* under = stand ? stand->iLinkBox[0].view : nullptr;
        return under && under->isHeater() ? "SteelRing" : "";
    }
    return "";
}

void iControl::iSet(iBase* view) {
    iDv = view;
    // No selection only starts the fade-out; the page and its buttons stay as they are while it
    // runs.
    if (!view) {
        iVisible = false;
        stepping_ = true;
        return;
    }
    x = view->x;
    y = view->y;
    const std::string shown = pageOf(*view);
    if (shown.empty()) gotoAndStop(1);
    else
        gotoAndStop(shown);
    const auto offered = buttonsOf(shown);
    const QPointF column = columnBeside(*view, offered.size());
    for (const ControlButton& b : kButtons) {
        DisplayObject* button = child(b.name);
        const auto at = std::find(offered.begin(), offered.end(), b.name);
        button->visible = at != offered.end();
        button->y = column.y() + kRowStep * static_cast<double>(at - offered.begin());
        button->x = column.x();
    }
    child("Board")->visible = shown == "SteelRing";
    child("AnmSave")->visible = false;
    if (auto* lit = dynamic_cast<Ignitable*>(view))
        static_cast<Clip*>(find("movLit"))->gotoAndStop(lit->burning() ? 2 : 1);
    iVisible = true;
    stepping_ = true;
}

void iControl::press(const std::string& button) {
    iBase* o = iDv;
    // The buttons can still be seen while the control fades out; a press then is ignored.
    if (!o || !iVisible) return;
    iLab& lab = *o->iLabs;
    if (button == "btnLit") {
        if (auto* heater = dynamic_cast<Ignitable*>(o)) heater->iDoIgn(!heater->burning());
        lab.cancelAll();
    } else if (button == "btnClear") {
        o->iClear();
        o->iSubRefresh();
        lab.cancelAll();
    } else if (button == "btnTube") {
        // The object becomes the tube's first end before iInitLink runs. When no tube is made
        // nothing is linked, but cancelAll is called all the same.
        if (lab.iPans && lab.iPans->cCreateTubeSuper()) {
            lab.iDoLink1 = o;
            lab.iInitLink();
        }
        o->iSubRefresh();
        lab.cancelAll();
    } else if (button == "btnStore") {
        // cancelAll is not called here, as save still needs the object in iDv.
        showSaveDialog();
    } else if (button == "btnClose") {
        iDelete();
    }
}

void iControl::iDelete() {
    if (!iDv) return;
    iBase* o = iDv;
    // Heaters are deleted with quiet set, which records nothing; other objects are deleted with it
    // false.
    o->iDelete(o->isHeater());
}

void iControl::showSaveDialog() {
    gotoAndStop("Save");
    for (const ControlButton& b : kButtons) child(b.name)->visible = false;
    DisplayObject* dialog = child("AnmSave");
    dialog->visible = true;
    // The dialog stands in the middle of the stage, wherever the object is.
    dialog->x = Stage::kWidth / 2 - x;
    // The control's origin sits at the object, so the object's place is taken off: with it at y
    // 420 the dialog goes to 300 - 420 = -120.
    dialog->y = 300 - y;
    txtName->setText(iDv && iDv->iLabs->iPans
                         ? QString::fromStdString(iDv->iLabs->iPans->iGetName(*iDv))
                         : QString());
    txtName->setCaret(0);
    if (Stage* s = stage()) s->setFocus(txtName);
    refreshSaveButton();
}

// iProg calls this on each shown step of the Save page, so typing needs no handler of its own to
// free the button.
void iControl::refreshSaveButton() {
    const bool empty = txtName->text().isEmpty();
    find("movTitle")->visible = empty;
    DisplayObject* button = find("btnSave");
    button->touchEnabled = !empty;
    button->alpha = empty ? 0.5 : 1;
}

void iControl::save() {
    // Enter in the field also lands here, past the disabled button, so the empty name is tested
    // again.
    if (page() != "Save" || txtName->text().isEmpty() || !iDv) return;
    iBase* o = iDv;
    if (Stage* s = stage()) s->setFocus(nullptr);
    if (o->iLabs->iPans) o->iLabs->iPans->cAddM(*o, txtName->text().toStdString());
    o->iLabs->cancelAll();
    // Off the Save page a further call returns at the top, so one dialog stores once.
    gotoAndStop(1);
}

std::string iControl::ringReadout(double maxCap, double ringY) {
    // A bell curve that peaks 163 units up the pole and falls alike above and below. With maxCap
    // 500 and ringY -263, d is 100 and 500 * exp(-10000 / 30000) gives 358.
    const double d = -ringY - 163;
    return std::to_string(static_cast<long>(std::lround(maxCap * std::exp(-d * d / 30000)))) +
           "\u2103";
}

void iControl::placeRingReadout() {
    const iBase* stand = iDv->iLink;
    const iBase* under = stand ? stand->iLinkBox[0].view : nullptr;
    const auto* heater = dynamic_cast<const Ignitable*>(under);
    // A heater found here also proves that stand is set, so it is used unchecked below.
    if (!heater) return;
    // The ring's height on its pole, not its place on the bench, which the stand's depth
    // scales.
    const auto* ring = dynamic_cast<const iSteelRing*>(iDv);
    const double ringY = ring ? ring->height : iDv->y - stand->y;
    auto* board = static_cast<Clip*>(child("Board"));
    board->gotoAndStop(stand->x < 300 ? 2 : 1);
    board->x = stand->x < 300 ? 150 : -150;
    board->y = -40;
    x = iDv->x;
    y = iDv->y;
    txtNum->setText(QString::fromStdString(ringReadout(heater->MaxCap(), ringY)));
}

void iControl::iProg() {
    if (iVisible) {
        visible = true;
        // About ten steps lead from hidden to full, and a selection made during a fade-out carries
        // on from the alpha it had reached.
        alpha = std::min(1.0, alpha + 0.1);
        if (page() == "Save") refreshSaveButton();
        if (iDv && iDv->iType == "SteelRing") {
            // The heater may come or go while the ring stays selected, so the page is checked on
            // each step and changed only when it no longer fits.
            if (pageOf(*iDv) == "SteelRing") {
                if (page() != "SteelRing") iSet(iDv);
                placeRingReadout();
            } else if (page() == "SteelRing") {
                iSet(iDv);
            }
        }
        return;
    }
    alpha -= 0.1;
    if (alpha > 0) return;
    alpha = 0;
    visible = false;
    // Once faded out, the control stops its own steps until iSet starts them again.
    stepping_ = false;
    if (page() == "Save") gotoAndStop(1);
}

void iControl::advance() {
    Clip::advance();
    if (stepping_) iProg();
}
