/*
 * Runs the control panel around the bench: it builds the buttons, menu pages, chooser tray and
 * hand tools, and turns their taps into calls on the bench, the world and the stored settings. A
 * chooser opens through openChooser and slideIn and closes through closeCreate and slideOut;
 * pRefresh->alpha is 0 in between, and closeCreate and closeTopmost go by that mark. Movements run
 * as frame handlers on the stage, and slide_ and menuFade_ hold the ids of the running ones, so
 * that a new movement can replace or refuse an old one. Settings pass through the ConfigSo record:
 * set the values first, then flush.
 */
#include "panel/iPan.h"

#include "bench/ActionType.h"
#include "bench/PourStream.h"
#include "bench/iControl.h"
#include "bench/iDevice.h"
#include "bench/iDropper.h"
#include "bench/iFml.h"
#include "bench/iLab.h"
#include "bench/iReport.h"
#include "db/cDb.h"
#include "panel/ApparatusChooser.h"
#include "panel/ButtonSet.h"
#include "panel/ChooserTray.h"
#include "panel/CleanUp.h"
#include "panel/DarkOverlay.h"
#include "panel/DropperTool.h"
#include "panel/FlameTool.h"
#include "panel/FreezeTool.h"
#include "panel/GlassRodTool.h"
#include "panel/HandTool.h"
#include "panel/MenuClip.h"
#include "panel/SubstanceChooser.h"
#include "panel/ThermometerTool.h"
#include "panel/eAlpha.h"
#include "panel/iAms.h"
#include "panel/iBtnCo.h"
#include "panel/iDragger.h"
#include "panel/movSetting.h"
#include "panel/pHPaperTool.h"
#include "panel/panNote.h"
#include "platform/gui/Stage.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/store/LocalStore.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace {

// LabelType runs from 0 to 5, and both the icon's frames and the Label page's buttons are counted
// by this number.
constexpr int kLabelTypes = 6;

std::shared_ptr<iBtnCo> roundButton(const char* name, QPointF at) {
    return std::make_shared<iBtnCo>(name, "panel", name, at);
}

// The icon of the label type: one frame per type.
std::shared_ptr<Clip> labelIcon() {
    auto icon = std::make_shared<Clip>("iconLabel", kLabelTypes);
    // The icon lies on pLabel, so it must leave the taps to that button.
    icon->touchEnabled = false;
    icon->setPainter(
        [](QPainter& p, int frame) { SvgArt::draw(p, "panel", QString("iconLabel%1").arg(frame)); },
        QRectF(-20, -20, 40, 40));
    return icon;
}

} // namespace

// The parts are built first because the stored settings are applied to them straight away. The
// report receives plain pointers to the store and to iRolling, so both must outlive its use of
// them.
iPan::iPan(Stage& stage, iLab& bench, cDb& db, LocalStore& localStore)
    : DisplayObject("pPan"), iStage(stage), myLab(bench), myDb(db), store(localStore) {
    buildButtons();
    if (auto desk = store.value(ConfigSo, "iDesk"); desk.is_number())
        myLab.iDsk->gotoAndStop(desk.get<int>());
    // LabelType is read only beside a stored boolean iShowLabel. It is clamped because it picks an
    // icon frame: a stored 9 becomes 5 and shows frame 6, and a type that is not a number counts
    // as 0.
    if (auto shown = store.value(ConfigSo, "iShowLabel"); shown.is_boolean()) {
        iShowLabel = shown.get<bool>();
        const auto type = store.value(ConfigSo, "LabelType");
        LabelType = type.is_number() ? std::clamp(type.get<int>(), 0, kLabelTypes - 1) : 0;
        if (iShowLabel) iconLabel->gotoAndStop(LabelType + 1);
    }
    iChemnN = db.MDbN;
    iconLabel->visible = pLabel->visible = pMenu->visible = false;
    pRefresh->alpha = 0;
    // Visibility and alpha are separate signals on this button: visibility follows the bench and
    // later setRefreshVisible, while alpha tells whether a chooser is open.
    pRefresh->visible = myLab.iDvNum != 0;
    alpha = 0;
    btnSet->gotoAndPlay(ButtonSet::kHideFrom);
    btnSet->btnEquip->visible = btnSet->btnSub->visible = btnSet->btnSave->visible = false;
    myLab.iPans = this;
    myLab.myReport->ReportSo = &store;
    myLab.myReport->counters = &iRolling;
}

// Each link is cut only if it still points to this panel, so a second panel that has already taken
// over the bench keeps its own links.
iPan::~iPan() {
    if (myLab.iPans == this) myLab.iPans = nullptr;
    if (myLab.myReport->counters == &iRolling) myLab.myReport->counters = nullptr;
}

// The order matters twice. Children added later are drawn above earlier ones, so the tube, the
// dragged tile, the lid and the readout lie over the menu; and the choosers look up their strips
// in iCreator, which must exist before them.
void iPan::buildButtons() {
    iBlack = std::make_shared<DarkOverlay>();
    iCreator = std::make_shared<ChooserTray>();
    btnSet = std::make_shared<ButtonSet>();
    btnSet->onRest = [this] { iShowNewNum2(); };
    pRefresh = roundButton("pRefresh", QPointF(820, 46));
    pLabel = roundButton("pLabel", QPointF(898, 46));
    iconLabel = labelIcon();
    pLabel->addChild(iconLabel);
    pMenu = roundButton("pMenu", QPointF(976, 46));
    iMenu = std::make_shared<MenuClip>();
    mClean = std::make_shared<ArtObject>("mClean", "tools", "broom");
    mClean->y = 700;
    // The tray slides over the corner buttons; the menu pages lie on top of everything.
    for (const auto& part : {std::static_pointer_cast<DisplayObject>(iBlack),
                             std::static_pointer_cast<DisplayObject>(btnSet), pRefresh, pLabel,
                             pMenu, std::static_pointer_cast<DisplayObject>(iCreator), mClean,
                             std::static_pointer_cast<DisplayObject>(iMenu)})
        addChild(part);
    btnSet->btnEquip->on(TouchKind::Click, [this](const TouchEvent&) { add_Device(); });
    btnSet->btnSub->on(TouchKind::Click, [this](const TouchEvent&) { add_Sub(); });
    btnSet->btnSave->on(TouchKind::Click, [this](const TouchEvent&) { openPage("Tool"); });
    pMenu->on(TouchKind::Click, [this](const TouchEvent&) { d_stset(); });
    pRefresh->on(TouchKind::Click, [this](const TouchEvent&) { openPage("Reset"); });
    pLabel->on(TouchKind::Click, [this](const TouchEvent&) { openPage("Label"); });
    connectPages();
    equip = std::make_unique<ApparatusChooser>(*this, *iCreator->child("equipStrip"));
    subs = std::make_unique<SubstanceChooser>(*this, *iCreator->child("subStrip"));
    iTapper = std::make_shared<iDragger>(*this);
    Ams = std::make_shared<iAms>();
    addChild(equip->iTube);
    addChild(iTapper);
    addChild(equip->iLid);
    addChild(Ams);
    movSet = std::make_shared<movSetting>(*this);
    iMenu->page("StSet1")->addChild(movSet);
    buildTools();
    cleaner = std::make_unique<CleanUp>(*this);
    iBtnCo::attachAll(*this, iStage);
}

void iPan::buildTools() {
    auto flameTool = std::make_unique<FlameTool>(*this);
    auto freezeTool = std::make_unique<FreezeTool>(*this);
    // Each of the two tools holds a plain pointer to the other. The pointers are taken before the
    // moves, which empty the local variables but leave the tools at their addresses, and they hold
    // as long as both tools stay in the map.
    flameTool->excludes = freezeTool.get();
    freezeTool->excludes = flameTool.get();
    addTool(std::move(flameTool));
    addTool(std::move(freezeTool));
    addTool(std::make_unique<pHPaperTool>(*this));
    addTool(std::make_unique<GlassRodTool>(*this));
    addTool(std::make_unique<ThermometerTool>(*this));
    addTool(std::make_unique<DropperTool>(*this));
}

void iPan::connectPages() {
    iMenu->SetLabelHandler = [this](int n) { SetLabel(n); };
    // d_quit only starts the fade, so the bench is already cleared while the menu is still
    // disappearing.
    iMenu->iResetHandler = [this] {
        d_quit();
        d_ac();
    };
    // A tap beside the card closes it, as a tap on the bench closes a chooser.
    iMenu->child("menuDim")->on(TouchKind::Click, [this](const TouchEvent&) { d_quit(); });
    for (const char* label : MenuClip::kPages) {
        DisplayObject* page = iMenu->page(label);
        page->child("pClose")->on(TouchKind::Press, [this](const TouchEvent&) { d_quit(); });
    }
    DisplayObject* toolPage = iMenu->page("Tool");
    for (const char* button : MenuClip::kTools) {
        // The tool takes over from here; starting one closes the menu.
        toolPage->child(button)->on(TouchKind::Begin, [this, button](const TouchEvent& e) {
            // The tool is looked up at each touch, so one added later through addTool is found
            // too. A button without a tool just closes the menu.
            if (HandTool* t = tool(button)) t->start(e);
            else
                d_quit();
        });
    }
    iMenu->page("Reset")->child("btnReset")->on(TouchKind::Click, [this](const TouchEvent&) {
        iMenu->iReset();
    });
    DisplayObject* labels = iMenu->page("Label");
    for (int n = 0; n < kLabelTypes; ++n) {
        // The position in kLabelButtons is the label type itself, so the order of that table must
        // match the meaning of LabelType.
        labels->child(MenuClip::kLabelButtons[static_cast<size_t>(n)])
            ->on(TouchKind::Press, [this, n](const TouchEvent&) { iMenu->SetLabel(n); });
    }
}

// A fade still running from d_quit would go on dimming the new page and then jump to frame 1, so
// it is removed and full opacity restored before the page is shown.
void iPan::openPage(const char* label) {
    if (menuFade_) {
        iStage.removeFrameHandler(menuFade_);
        menuFade_ = 0;
    }
    iMenu->alpha = 1;
    iMenu->gotoAndStop(label);
    if (std::string(label) == "Label") iMenu->selectLabel(LabelType);
}

// Frame 1 is the closed menu. During a fade the old page is still reported, because d_quit changes
// the frame only at the end.
std::string iPan::menuPage() const {
    return iMenu->currentFrame() == 1 ? std::string{} : iMenu->currentLabel();
}

// Checks from the topmost layer down and handles one layer per call. A call that arrives while a
// layer is already closing still returns true, as the settings page or the menu fade has taken it.
bool iPan::closeTopmost() {
    if (menuPage() == "StSet1" && !movSet->pageName().empty()) {
        if (!movSet->isPlaying()) movSet->play(); // back to the main settings page
        return true;
    }
    if (!menuPage().empty()) {
        d_quit();
        return true;
    }
    if (pRefresh->alpha == 0) { // a chooser is open
        myLab.cancelAll2();
        // With a note open on the substance page, doblack2 closes only the note; the chooser
        // itself goes with the next call.
        if (iCreator->page() == ChooserTray::Substances) doblack2();
        else
            doblack1();
        return true;
    }
    // Then the bench's Store dialog, then its selection's buttons.
    if (myLab.iCtrl->cancelSave()) return true;
    if (!myLab.iSelected()) return false;
    myLab.cancelAll();
    return true;
}

void iPan::d_stset() {
    openPage("StSet1");
    movSet->gotoAndStop(1); // the settings open on their main page, freshly filled
}

namespace {

// A missing or wrongly typed value leaves the target as it was. Booleans and numbers are checked
// apart, so a stored 1 does not switch a bool on.
template <typename T> void readStored(const LocalStore& store, const char* key, T& into) {
    const auto v = store.value(iPan::ConfigSo, key);
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) into = v.get<bool>();
    } else if (v.is_number()) {
        into = v.get<T>();
    }
}

// Anything but an array keeps the present list. An array replaces it, even an empty one, and
// entries of the wrong type are dropped.
template <typename T>
void readStoredList(const LocalStore& store, const char* key, std::vector<T>& into) {
    const auto v = store.value(iPan::ConfigSo, key);
    if (!v.is_array()) return;
    into.clear();
    for (const auto& entry : v)
        if constexpr (std::is_same_v<T, std::string>) {
            if (entry.is_string()) into.push_back(entry.get<std::string>());
        } else if (entry.is_number()) {
            into.push_back(entry.get<T>());
        }
}

} // namespace

void iPan::d_loadConfig() {
    cDomain& world = *myLab.cDm;
    // d_saveConfif writes the three values together, so sExp stands for the whole set; without it
    // the world keeps its own values. The volume is set in either case.
    if (!store.value(ConfigSo, "sExp").is_null()) {
        readStored(store, "sExp", world.sExp);
        readStored(store, "sFml", world.sFml);
        readStored(store, "sSound", world.sSound);
    }
    SetSound();
}

void iPan::d_loadAtm() {
    // Only d_saveAtm writes this mark. A missing value also differs from true, so without a saved
    // atmosphere nothing is changed.
    if (store.value(ConfigSo, "sHasAtm") != true) return;
    cDomain& world = *myLab.cDm;
    readStoredList(store, "sAtm", world.sAtm);
    readStoredList(store, "sAtmPct", world.sAtmPct);
    readStored(store, "sAtmN", world.sAtmN);
    readStored(store, "sTemp", world.sTemp);
    // Unlike the other values, a speed missing from the record falls back to 1 instead of keeping
    // the current one.
    world.cSpeed = 1;
    readStored(store, "cSpeed", world.cSpeed);
}

void iPan::d_saveConfif() {
    SetSound();
    const cDomain& world = *myLab.cDm;
    store.set(ConfigSo, "sExp", world.sExp);
    store.set(ConfigSo, "sFml", world.sFml);
    store.set(ConfigSo, "sSound", world.sSound);
    store.flush(ConfigSo);
}

void iPan::d_saveAtm() {
    const cDomain& world = *myLab.cDm;
    store.set(ConfigSo, "sAtmPct", world.sAtmPct);
    store.set(ConfigSo, "sAtmN", world.sAtmN);
    store.set(ConfigSo, "cSpeed", world.cSpeed);
    store.set(ConfigSo, "sAtm", world.sAtm);
    store.set(ConfigSo, "sTemp", world.sTemp);
    store.set(ConfigSo, "sHasAtm", true);
    store.flush(ConfigSo);
    // The changed conditions also become a step of the lab report.
    myLab.myReport->NewAction(myLab.myReport->labConditions());
}

void iPan::SetSound() {
    myLab.sound->setGlobalVolume(myLab.cDm->sSound ? 1 : 0);
}

// Walks all of RDb and tests both key lists of a row, so a reaction with the substance in both is
// still listed once. No match gives an empty string.
std::string iPan::getFml(const std::string& key) const {
    auto has = [&key](const std::vector<std::string>& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    std::string lines;
    for (const auto& [rowKey, row] : myDb.RDb) {
        if (!has(row.cA) && !has(row.cP)) continue;
        // Burning takes precedence over heat: a row with cIgn and a tempLow of 500 gets only "*".
        // The limit itself is not marked, so 30 gives nothing and 31 gives the triangle.
        const char* mark = row.cIgn ? "*" : row.tempLow > 30 ? "\u25b3" : "";
        lines += myDb.iGetFml(rowKey) + mark + "\n";
    }
    return lines;
}

// From alpha 0 the panel reaches full opacity in five steps of 0.2. The handler belongs to the
// stage and holds the panel weakly, so it ends if the panel goes first; this needs the panel to be
// owned by a shared_ptr, or there is no fade.
void iPan::iStart() {
    iStage.runUntil([self = std::weak_ptr<DisplayObject>(weak_from_this())] {
        auto panel = self.lock();
        if (!panel) return true;
        panel->alpha = std::min(1.0, panel->alpha + 0.2);
        return panel->alpha >= 1;
    });
    iconLabel->visible = pMenu->visible = pLabel->visible = true;
    pRefresh->alpha = 1;
    btnSet->gotoAndStop(1);
    btnSet->btnEquip->visible = btnSet->btnSub->visible = btnSet->btnSave->visible = true;
}

// A second call during the fade does nothing. The page is left only once it is fully transparent,
// and alpha then returns to 1 for the next page.
void iPan::d_quit() {
    if (menuFade_) return;
    menuFade_ = iStage.runUntil([this] {
        iMenu->alpha -= 0.1;
        if (iMenu->alpha > 0) return false;
        iMenu->gotoAndStop(1);
        iMenu->alpha = 1;
        menuFade_ = 0;
        return true;
    });
}

void iPan::d_ac() {
    cleaner->reset();
    myLab.iFmls->iClear();
    myLab.iClear(2);
    // The cast yields null for a missing child as well as for one that is not a Clip, and the
    // sweep is then skipped.
    if (auto* sweep = dynamic_cast<Clip*>(myLab.iDsk->child("iReset"))) sweep->gotoAndPlay(2);
}

// Nothing is clamped here, so n must be 0 to 5. For example, 3 turns the labels on, stores type 3
// and shows icon frame 4; 0 turns them off and shows frame 1.
void iPan::SetLabel(int n) {
    iShowLabel = n != 0;
    LabelType = n;
    saveLabel();
    iMenu->selectLabel(n);
    iconLabel->gotoAndStop(LabelType + 1);
}

void iPan::saveLabel() {
    store.set(ConfigSo, "iShowLabel", iShowLabel);
    store.set(ConfigSo, "LabelType", LabelType);
    store.flush(ConfigSo);
}

int iPan::trayPage() const {
    return iCreator->page();
}

// Every kind of movement is ruled out, so a second tap while the buttons hide, return or fade
// cannot open another chooser.
bool iPan::buttonSetAtRest() const {
    return btnSet->visible && btnSet->alpha >= 1 && btnSet->atRest() && !btnSet->isPlaying() &&
           !eAlpha::fading(*btnSet);
}

void iPan::add_Device() {
    if (!buttonSetAtRest()) return;
    eAlpha::iAlpha(iStage, btnSet, 1);
    openChooser(ChooserTray::Apparatus, "Equip");
    subs->stopMove();
    equip->doAddEquip();
}

void iPan::add_Sub() {
    if (!buttonSetAtRest()) return;
    // Opening the chooser counts as having looked at the new substances. Without the zero,
    // iShowNewNum2 would bring the badge back when the buttons return to rest.
    iNewNum = 0;
    btnSet->hideBadge();
    openChooser(ChooserTray::Substances, "Sub");
    subs->pCD();
}

// The mark and the tray page are set before the slide, because closeCreate may be called while the
// tray still moves and the last step of slideIn reads the page.
void iPan::openChooser(int page, const char* overlay) {
    iconLabel->visible = pMenu->visible = false;
    pRefresh->alpha = 0; // the mark of an open chooser
    btnSet->gotoAndPlay(ButtonSet::kHideFrom);
    myLab.iFmls->visible = false;
    iCreator->gotoAndStop(page);
    iBlack->gotoAndPlay(overlay);
    slideIn();
}

// Any running slide is removed first, or two handlers would pull at the same y. Each frame covers
// 30% of the way to 28: from -72 the tray goes to -42, then to -21. It never quite reaches 28, so
// kShown must lie below that for the slide to end.
void iPan::slideIn() {
    if (slide_) iStage.removeFrameHandler(slide_);
    slide_ = iStage.runUntil([this] {
        iCreator->y += (28 - iCreator->y) * 0.3;
        if (iCreator->y < ChooserTray::kShown) return false;
        iCreator->y = ChooserTray::kShown;
        if (equip->crsn) equip->eCD(1);
        subs->scroll->visible = iCreator->page() == ChooserTray::Substances;
        // Only now does a tap on the bench close the chooser; during the slide the earlier
        // listener stays in force.
        listenOnBench(iCreator->page());
        slide_ = 0;
        return true;
    });
}

// The alpha goes back to 1 within this call, so a repeated call returns at once and does not start
// the slide again.
void iPan::closeCreate() {
    if (pRefresh->alpha != 0) return;
    slideOut();
    eAlpha::iAlpha(iStage, btnSet, 2);
    btnSet->gotoAndPlay(ButtonSet::kShowFrom);
    myLab.iFmls->visible = true;
    iconLabel->visible = pMenu->visible = true;
    pRefresh->alpha = 1;
    iBlack->gotoAndStop(1);
}

// Mirrors slideIn with -207 as the target, so kHidden must lie above that: from 28 the first step
// is 70.5, to -42.5. The main buttons return and the tray page is closed only when the tray has
// arrived, so trayPage still names the old page on the way.
void iPan::slideOut() {
    if (slide_) iStage.removeFrameHandler(slide_);
    slide_ = iStage.runUntil([this] {
        subs->scroll->visible = false;
        iCreator->y -= (iCreator->y + 207) * 0.3;
        if (iCreator->y > ChooserTray::kHidden) return false;
        iCreator->y = ChooserTray::kHidden;
        btnSet->gotoAndStop(1);
        btnSet->btnEquip->visible = btnSet->btnSub->visible = btnSet->btnSave->visible = true;
        iCreator->gotoAndStop(ChooserTray::Closed);
        equip->stopFling();
        slide_ = 0;
        return true;
    });
}

// All click listeners of hitObj are replaced, so only one is active, and any other click listener
// put on it would be lost here. The page is captured by value and stays that of the chooser just
// opened.
void iPan::listenOnBench(int page) {
    DisplayObject* desk = myLab.iDsk->child("hitObj");
    desk->clearListeners(TouchKind::Click);
    desk->on(TouchKind::Click, [this, page](const TouchEvent&) {
        myLab.cancelAll2();
        if (page == ChooserTray::Substances) doblack2();
        else
            doblack1();
    });
}

// Between choosers a tap on the bench only cancels what is open there.
void iPan::stopBenchListening() {
    DisplayObject* desk = myLab.iDsk->child("hitObj");
    desk->clearListeners(TouchKind::Click);
    desk->on(TouchKind::Click, [this](const TouchEvent&) { myLab.cancelAll2(); });
}

// closeCreate puts the overlay on frame 1, so its closing animation has to be started afterwards.
void iPan::doblack1() {
    closeCreate();
    iBlack->gotoAndPlay("EquipClose");
    stopBenchListening();
}

void iPan::iReset() {
    equip->iSet("");
}

void iPan::cCreateTube() {
    equip->cCreateTube();
}

iBase* iPan::cCreateTubeSuper() {
    return equip->cCreateTubeSuper();
}

void iPan::ReportDevice(const std::string& name) {
    myLab.myReport->NewAction(ActionType::ADDEQUIP, name);
}

// On the substance page an open note is closed first and the chooser stays. On another page a call
// does something only after a drag has set iTap: it clears the overlay and gives the bench back
// its plain listener.
void iPan::doblack2() {
    if (iCreator->page() == ChooserTray::Substances) {
        if (btnSet->atRest()) return;
        if (subs->movNote->isOpen()) {
            subs->closeNote();
            return;
        }
        closeCreate();
        iBlack->gotoAndStop(1);
        stopBenchListening();
        return;
    }
    if (iTap) {
        iBlack->gotoAndStop(1);
        stopBenchListening();
    }
}

void iPan::cCreateTap(iElement& tile) {
    subs->stopMove();
    iTapper->iSet(tile);
    // Set before the drag begins, so that a doblack2 call made during it already sees the flag.
    iTap = true;
    iTapper->iDrag();
}

void iPan::iShowNewNum(int count) {
    // A count that comes while the buttons are away waits for them to come back to rest.
    iNewNum = count;
    // A count of 0 is remembered but does not remove a badge already shown; add_Sub does that.
    if (count > 0 && btnSet->atRest()) btnSet->showBadge(count);
}

void iPan::iShowNewNum2() {
    if (iNewNum != 0) btnSet->showBadge(iNewNum);
}

void iPan::iRollingAdd(const std::string& type) {
    ++iRolling[type];
}

// Counts first and then reads, so the first object of a type gets 1. The counter belongs to the
// type alone: different view kinds of one type share a single run of numbers.
std::string iPan::GetUID(const std::string& type, const std::string& viewKind) {
    iRollingAdd(type);
    return ApparatusChooser::displayName(type, viewKind) + std::to_string(iRolling[type]);
}

void iPan::iRollingClear() {
    // The entries stay and only their counts return to 0, so the next name of each type ends in 1
    // again.
    for (auto& [type, count] : iRolling) count = 0;
}

void iPan::setRefreshVisible(bool shown) {
    pRefresh->visible = shown;
}

void iPan::showVolumeReadout(const iBase& container) {
    if (Ams->iN == 1) return;
    Ams->iSet(container);
    Ams->iStart(2);
    Ams->iMag();
}

void iPan::closeAmountReadout() {
    Ams->iClose();
}

void iPan::addTool(std::unique_ptr<HandTool> handTool) {
    // The name is copied first because handTool is empty after the move. A tool added under a name
    // already in use replaces and destroys the earlier one.
    const std::string button = handTool->button;
    tools[button] = std::move(handTool);
}

HandTool* iPan::tool(const std::string& button) const {
    // A lookup with find adds no empty entry for an unknown button, which [] would do.
    auto it = tools.find(button);
    return it == tools.end() ? nullptr : it->second.get();
}

void iPan::forgetHighlight() {
    highlighted.reset();
}

// The container is held weakly, so one that has been destroyed since is simply passed over.
void iPan::restoreHighlight() {
    if (auto* container = dynamic_cast<iDevice*>(highlighted.lock().get()))
        container->movLeak->alpha = 1; // shown dimmed while highlighted
    forgetHighlight();
}

void iPan::iStopByExp() {
    // The dropper tool's own put-away runs from its end hook.
    if (HandTool* dropper = tool("btnBu")) dropper->stop();
}

void iPan::doExp(iBase& exploded) {
    cleaner->doExp(exploded);
}

// Null when no flame tool is registered under this button; the four calls below then do nothing.
FlameTool* iPan::flame() const {
    return dynamic_cast<FlameTool*>(tool("btnMa"));
}

void iPan::iBlastIgn() {
    if (FlameTool* f = flame()) f->iBlastIgn();
}

void iPan::iMoreIgn() {
    if (FlameTool* f = flame()) f->iMoreIgn();
}

void iPan::iStopIgn() {
    if (FlameTool* f = flame()) f->iStopIgn();
}

void iPan::iRelightIgn() {
    if (FlameTool* f = flame()) f->iRelightIgn();
}

// Lets the dropper, the dragged tile and the readout drop their hold on a container that is going
// away. The dropper may not exist yet, and the tile turns back only if this very container is its
// target.
void iPan::iForget(iBase& gone) {
    if (iDr) iDr->iForget(gone);
    if (iTapper->iHasObj == &gone) iTapper->iGoBack();
    Ams->iForget(gone);
}

void iPan::pCreateDropper() {
    cDomain& world = *myLab.cDm;
    // One number names all three objects: with num at 0 they are "g0", "d0" and "id0". It is used
    // up even if no model results.
    const std::string n = std::to_string(num++);
    auto contents = world.cCreate("g" + n, "cGroup");
    // The cast is unchecked and relies on the kind "cGroup" asked for above.
    auto model =
        world.cCreate("d" + n, "cDevice", std::static_pointer_cast<cGroup>(contents), "Dropper");
    if (!model) return;
    iDr = std::make_shared<iDropper>(model, myLab, "id" + n);
    myLab.addChild(iDr);
}
