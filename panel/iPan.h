#pragma once

#include "bench/iPanLink.h"
#include "db/NewItemsBadge.h"
#include "platform/gui/DisplayObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class ApparatusChooser;
class FlameTool;
class HandTool;
class SubstanceChooser;
class iAms;
class iDragger;
class iDropper;
class iElement;
class ButtonSet;
class CleanUp;
class ChooserTray;
class Clip;
class DarkOverlay;
class MenuClip;
class Stage;
class LocalStore;
class cDb;
class iLab;
class movSetting;

// The control panel: the main buttons, the settings, reset and label buttons, the menu
// pages and the chooser tray that frame the bench.
class iPan : public DisplayObject, public iPanLink, public NewItemsBadge {
  public:
    iPan(Stage& stage, iLab& bench, cDb& db, LocalStore& store);
    ~iPan() override;

    Stage& iStage;
    iLab& myLab;
    cDb& myDb;
    LocalStore& store;
    static constexpr const char* ConfigSo = "Corvane_save1"; // the settings record

    // Running number of new bench objects: contents "g" + num, model "d" + num, view "id" + num.
    int num = 0;
    // A substance is being dragged from the chooser.
    bool iTap = false;
    // Container labels shown, and what they show: 0 none, 1 mass, 2 volume, 3 moles,
    // 4 temperature, 5 concentration (the index into the world's sLbAry).
    bool iShowLabel = false;
    int LabelType = 0;
    // New substances the cloud update announced and nobody looked at yet.
    int iNewNum = 0;
    // Stored mixtures so far: the next one is numbered on from it.
    int iChemnN = 0;
    // Per apparatus type, the counter that numbers display names ("Beaker(250mL)" 1, 2, ...).
    std::map<std::string, int> iRolling;

    // Drawn parts: the main buttons; settings, bench reset and label buttons; the icon of the
    // label type; the menu pages; the chooser tray; the darkening overlay; the debris sweeper.
    std::shared_ptr<ButtonSet> btnSet;
    std::shared_ptr<DisplayObject> pMenu, pRefresh, pLabel;
    std::shared_ptr<Clip> iconLabel;
    std::shared_ptr<MenuClip> iMenu;
    std::shared_ptr<ChooserTray> iCreator;
    std::shared_ptr<DarkOverlay> iBlack;
    std::shared_ptr<DisplayObject> mClean;
    std::shared_ptr<movSetting> movSet;      // the settings screen on the page "StSet1"
    std::unique_ptr<ApparatusChooser> equip; // page 2 of the tray
    std::unique_ptr<SubstanceChooser> subs;  // page 3 of the tray
    std::shared_ptr<iDragger> iTapper;
    std::shared_ptr<iAms> Ams;
    std::shared_ptr<iDropper> iDr;    // the one dropper, made at start
    std::unique_ptr<CleanUp> cleaner; // drives the debris sweeper mClean
    // The hand tools of the menu's tool page, by their button's name ("btnMa").
    std::map<std::string, std::unique_ptr<HandTool>> tools;
    // The container a tool shows as highlighted (its leak picture dimmed), or none.
    std::weak_ptr<DisplayObject> highlighted;
    // Shows the report window (the application root's Report).
    std::function<void()> openReport;

    // Fades the panel in (the start without the welcome screen).
    void iStart();
    // The settings page, and the settings and atmosphere kept in "Corvane_save1".
    void d_stset();
    void d_loadConfig();
    void d_loadAtm();
    void d_saveConfif();
    void d_saveAtm();
    // All sound at full volume while the world's sound setting is on, else silence.
    void SetSound();
    // One line per reaction the substance takes part in: its equation, then "*" when it
    // burns or "△" when it needs more than 30 degrees.
    std::string getFml(const std::string& key) const;
    // Closes the menu page (tools call it when they start); d_ac clears the bench.
    void d_quit();
    void d_ac();
    // Label type n (see LabelType), and keeps it in the settings.
    void SetLabel(int n);
    void saveLabel();
    // Whether the main buttons stand still and shown, so that a chooser may open.
    bool buttonSetAtRest() const;
    // Open the apparatus or the substance chooser; close the one open.
    void add_Device();
    void add_Sub();
    void closeCreate();
    void doCreate() { closeCreate(); }
    // Close the apparatus chooser (1) or the substance chooser (2).
    void doblack1() override;
    void iReset() override;
    void cCreateTube() override;
    iBase* cCreateTubeSuper() override;
    // Records "Add equipment" for a new object.
    void ReportDevice(const std::string& name);
    // Stored mixtures: the Store dialog's name for a container's contents, storing them under
    // the next "Chem" key, and naming the record stored last.
    std::string iGetName(const iBase& container) const override;
    void cAddM(const iBase& container, const std::string& name) override;
    void doMAdd2(const std::string& name);
    // Starts dragging a tile's substance out of the chooser.
    void cCreateTap(iElement& tile);
    void doblack2() override;
    // The new-substance badge: count announced; shown again when the buttons come to rest.
    void iShowNewNum(int count) override;
    void iShowNewNum2();
    // Counts one more apparatus of type; iRollingClear starts every count again.
    void iRollingAdd(const std::string& type) override;
    std::string GetUID(const std::string& type, const std::string& viewKind) override;
    void iRollingClear() override;
    void showVolumeReadout(const iBase& container) override;
    void iForget(iBase& gone) override;
    // Adds a hand tool; its menu button starts it from then on. The tool of a button, or none.
    void addTool(std::unique_ptr<HandTool> tool);
    HandTool* tool(const std::string& button) const;
    // A tool starts: the highlighted container is forgotten; a tool ends: it gets its leak
    // picture back at full opacity and is forgotten.
    void forgetHighlight();
    void restoreHighlight();
    // A container exploded: the dropper tool is put away.
    void iStopByExp() override;
    // A container exploded: the broom is offered to sweep its remains away.
    void doExp(iBase& exploded) override;
    // The flame tool, and what the container under it asks of it.
    FlameTool* flame() const;
    void iBlastIgn() override;
    void iMoreIgn() override;
    void iStopIgn() override;
    void iRelightIgn() override;
    void closeAmountReadout() override;
    // Makes the dropper with its own contents and model, hidden on the bench.
    void pCreateDropper();
    void setRefreshVisible(bool shown) override;
    int trayPage() const override;
    bool labelsShown() const override { return iShowLabel; }
    int labelType() const override { return LabelType; }
    // The menu page shown now ("" for none).
    std::string menuPage() const;
    // Closes the topmost card (a settings page, else the menu card), else the open chooser
    // tray, else the bench's Store dialog, else its selection's buttons, as its back, close or
    // cancel button or a tap on the bench would; false when none is open.
    bool closeTopmost();

  private:
    void buildButtons();
    void buildTools();
    void connectPages();
    void openPage(const char* label);
    void openChooser(int page, const char* overlay);
    void slideIn();
    void slideOut();
    void listenOnBench(int page);
    void stopBenchListening();

    std::string lastStored_; // key of the mixture stored last
    int menuFade_ = 0;
    int slide_ = 0;
};
