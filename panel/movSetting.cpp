/*
 * Runs the settings screen as one clip of 51 frames, where the current frame decides which page
 * shows and how far it has come in. A button on the main page plays from a sub-page's label,
 * enterFrame fades that page in and stops, and its back button plays on until frame 1, where the
 * main page is read afresh from the world's settings. Controls write those settings directly and
 * then have the panel save them. Sharing keeps the chosen target, uploads the bench, and opens the
 * target's page from the completion callback.
 */
#include "panel/movSetting.h"

#include "bench/NumberText.h"
#include "bench/StagePointer.h"
#include "bench/iLab.h"
#include "db/Atmospheres.h"
#include "net/UIDUtil.h"
#include "net/Uploader.h"
#include "panel/CheckBox.h"
#include "panel/SettingsPages.h"
#include "panel/ShownNumber.h"
#include "panel/iNumberSlider.h"
#include "panel/iPan.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/TextField.h"
#include "sim/cDomain.h"

namespace {

constexpr double kSlide = 40; // a sub-page comes in from this far right
constexpr int kTemp = 1, kGas = 2, kSpeed = 3;

// The name must belong to a part of the page, as the result of find is used unchecked.
void onEvent(DisplayObject& page, const char* name, TouchKind kind, std::function<void()> act) {
    page.find(name)->on(kind, [act = std::move(act)](const TouchEvent&) { act(); });
}

} // namespace

movSetting::movSetting(iPan& panel)
    : Clip("movSetting", 1 + static_cast<int>(kPages.size()) * kPageFrames), panel_(panel),
      world_(*panel.myLab.cDm) {
    // The order must match kPages shifted by one, because kTemp, kGas, kSpeed and the frame
    // arithmetic all index pages_ by it.
    const std::shared_ptr<DisplayObject> built[] = {
        SettingsPages::mainPage(),       SettingsPages::temperaturePage(),
        SettingsPages::atmospherePage(), SettingsPages::speedPage(),
        SettingsPages::aboutPage(),      SettingsPages::sharePage()};
    for (size_t i = 0; i < pages_.size(); ++i) {
        addChild(built[i]);
        pages_[i] = built[i].get();
    }
    connectMain();
    connectSubPages();
    // The labels fall on frames 2, 12, 22, 32 and 42; with 10 frames a page, the last one ends on
    // frame 51.
    for (size_t i = 0; i < kPages.size(); ++i)
        setLabel(kPages[i], 2 + static_cast<int>(i) * kPageFrames);
    for (int f = 1; f <= totalFrames(); ++f) setScript(f, [this, f] { enterFrame(f); });
    // Comes last because the script of frame 1 writes to controls that connectMain has to find
    // first.
    gotoAndStop(1);
}

void movSetting::connectMain() {
    DisplayObject& main = *pages_[0];
    sExp = main.childAs<CheckBox>("sExp");
    sSound = main.childAs<CheckBox>("sSound");
    txtTemp = main.childAs<TextField>("txtTemp");
    txtGas = main.childAs<TextField>("txtGas");
    txtSpeed = main.childAs<TextField>("txtSpeed");
    for (CheckBox* box : {sExp, sSound}) followStagePointer(panel_.iStage, *box);
    for (auto [box, flag] : {std::pair{sExp, &world_.sExp}, std::pair{sSound, &world_.sSound}})
        box->onChange = [this, box = box, flag = flag] {
            *flag = box->selected();
            panel_.d_saveConfif();
        };
    const char* openers[] = {"btnTemp", "btnGas", "btnSpeed", "btnAbout", "btnShare"};
    for (size_t i = 0; i < kPages.size(); ++i)
        onEvent(main, openers[i], TouchKind::Release, [this, i] { gotoAndPlay(kPages[i]); });
    onEvent(main, "btnReport", TouchKind::Click, [this] {
        if (panel_.openReport) panel_.openReport();
        panel_.d_quit();
    });
}

void movSetting::connectSubPages() {
    DisplayObject& temp = *pages_[kTemp];
    iNTemp = temp.childAs<iNumberSlider>("iNTemp");
    iNTemp->attach(panel_.iStage);
    iNTemp->Max = 200;
    iNTemp->Min = -90;
    txtK = temp.childAs<TextField>("txtK");
    onEvent(temp, "btnBack", TouchKind::Press, [this] { play(); });

    DisplayObject& gas = *pages_[kGas];
    gasSel = gas.childAs<Clip>("Sel");
    onEvent(gas, "btnBack", TouchKind::Release, [this] { play(); });
    for (size_t i = 0; i < kPresetButtons.size(); ++i)
        onEvent(gas, kPresetButtons[i], TouchKind::Click,
                [this, i] { SetAtm(static_cast<int>(i) + 1); });

    DisplayObject& speed = *pages_[kSpeed];
    speedSel = speed.childAs<Clip>("Sel");
    onEvent(speed, "btnBack", TouchKind::Release, [this] { play(); });
    for (size_t i = 0; i < kSpeedButtons.size(); ++i)
        onEvent(speed, kSpeedButtons[i], TouchKind::Click, [this, i] { SetSpd(kSpeeds[i]); });

    onEvent(*pages_[4], "btnBack2", TouchKind::Click, [this] { play(); });
    DisplayObject& sharePage = *pages_[5];
    onEvent(sharePage, "btnBack3", TouchKind::Release, [this] { play(); });
    onEvent(sharePage, "btnFb", TouchKind::Click, [this] { d_fb(); });
    onEvent(sharePage, "btnTt", TouchKind::Click, [this] { d_tt(); });
    onEvent(sharePage, "btnEmail", TouchKind::Click, [this] { d_email(); });
    // The pairs hold the members' addresses, so a callback the app sets after construction is
    // still found at the click.
    for (auto [name, action] :
         {std::pair{"btnSaveLab", &saveLabFile}, std::pair{"btnOpenLab", &openLabFile}})
        onEvent(sharePage, name, TouchKind::Click, [this, action = action] {
            panel_.d_quit();
            if (*action) (*action)();
        });
}

void movSetting::share(const char* target) {
    updir = target;
    UpSend();
    panel_.d_quit(); // at once, without waiting for the upload
}

void movSetting::UpSend() {
    // openPage uses the desktop without a test of its own and relies on this one.
    if (!sharing.uploader || !sharing.labText || !sharing.desktop) return;
    id = UIDUtil::createUID();
    sharing.uploader->iSend(sharing.labText(), id, [this] { upsendcomp(); });
}

// updir and id are read here, when the upload has completed; a target that yields no address opens
// nothing.
void movSetting::upsendcomp() {
    const auto address =
        shareTarget(updir, sharing.addresses, viewerLink(sharing.addresses.viewer, id));
    if (address) openPage(*address);
}

void movSetting::openPage(const std::string& address) {
    sharing.desktop->openUrl(QString::fromStdString(addressForOpening(address)));
}

void movSetting::enterFrame(int frame) {
    if (frame == 1) {
        stop();
        for (size_t p = 1; p < pages_.size(); ++p) fade(static_cast<int>(p), 0, false);
        fade(0, 1, true);
        showMain();
        return;
    }
    // Steps 0 to 4 show 0.2 up to 1, steps 5 to 9 show 0.8 down to 0. Frame 14 is step 2 of page 2
    // (gas): that page is shown at 0.6 and the main page at 0.4.
    const int page = 1 + (frame - 2) / kPageFrames;
    const int step = (frame - 2) % kPageFrames;
    if (step == 0) arrive(page);
    const bool entering = step < kInFrames;
    const double shown =
        entering ? (step + 1.0) / kInFrames : (kPageFrames - 1.0 - step) / kInFrames;
    // Touch is enabled on the resting step alone, so no control answers while the pages cross.
    fade(page, shown, step == kInFrames - 1);
    fade(0, 1 - shown, false);
    if (step == kInFrames - 1) stop();
    // The last page runs on to the clip's last frame, from where playing wraps to frame 1.
    if (step == kPageFrames - 1 && frame != totalFrames()) gotoAndStop(1);
}

void movSetting::fade(int page, double shown, bool active) {
    DisplayObject& p = *pages_[static_cast<size_t>(page)];
    p.visible = shown > 0;
    p.alpha = shown;
    p.x = page == 0 ? 0 : (1 - shown) * kSlide;
    p.touchChildren = active;
}

// Runs on a page's first step, before it can be touched, so its controls already hold the world's
// values as it slides in.
void movSetting::arrive(int page) {
    if (page == kTemp) {
        iNTemp->onChange = nullptr; // showing the current value is no change
        iNTemp->Set(world_.sTemp);
        iNTemp->onChange = [this] { cg(); };
        showKelvin();
    } else if (page == kGas) {
        gasSel->gotoAndStop(world_.sAtmN);
    } else if (page == kSpeed) {
        Goto(world_.cSpeed);
    }
}

void movSetting::showMain() {
    sExp->showValue(world_.sExp);
    sSound->showValue(world_.sSound);
    txtTemp->setText(shownNumber(world_.sTemp));
    const auto preset = atmospherePreset(world_.sAtmN);
    txtGas->setText(preset ? QString::fromStdString(preset->name) : QString());
    txtSpeed->setText(shownNumber(world_.cSpeed) + "x");
    txtSpeed->color = world_.cSpeed == 0 ? QColor(0xFF0000) : QColor(0x0066CC);
}

void movSetting::showKelvin() {
    // 25 °C shows as 298; the slider's range of -90 to 200 gives 183 to 473.
    txtK->setText(shownNumber(roundHalfUp(iNTemp->N + 273)));
}

void movSetting::cg() {
    showKelvin();
    world_.sTemp = roundHalfUp(iNTemp->N);
    panel_.d_saveAtm();
}

// An unknown n changes nothing. Number, gases and fractions are set together, so the name that
// showMain looks up by number fits the mixture in use.
void movSetting::SetAtm(int n) {
    const auto preset = atmospherePreset(n);
    if (!preset) return;
    world_.sAtmN = n;
    world_.sAtm = preset->gases;
    world_.sAtmPct = preset->fractions;
    gasSel->gotoAndStop(n);
    panel_.d_saveAtm();
}

void movSetting::SetSpd(double n) {
    world_.cSpeed = n;
    Goto(n);
    panel_.d_saveAtm();
}

// Maps a speed to its selector frame: 0 to frame 1, 0.5 to frame 2, and so on up to 4 on frame 5.
// Plain equality works because the listed values are exact in binary; a speed outside the list
// shows frame 1, as 0 does.
void movSetting::Goto(double n) {
    int frame = 1;
    for (size_t i = 0; i < kSpeeds.size(); ++i)
        if (kSpeeds[i] == n) frame = static_cast<int>(i) + 1;
    speedSel->gotoAndStop(frame);
}
