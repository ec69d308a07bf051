#pragma once

#include "bench/iPanLink.h"
#include "db/NewItemsBadge.h"
#include "platform/gui/DisplayObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class ApparatusChooser;
class SubstanceChooser;
class iAms;
class iDragger;
class iElement;
class ButtonSet;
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

    int num = 0;
    bool iTap = false;
    bool iShowLabel = false;
    int LabelType = 0;
    int iNewNum = 0;
    int iChemnN = 0;
    std::map<std::string, int> iRolling;

    std::shared_ptr<ButtonSet> btnSet;
    std::shared_ptr<DisplayObject> pMenu, pRefresh, pLabel;
    std::shared_ptr<Clip> iconLabel;
    std::shared_ptr<MenuClip> iMenu;
    std::shared_ptr<ChooserTray> iCreator;
    std::shared_ptr<DarkOverlay> iBlack;
    std::shared_ptr<DisplayObject> mClean;
    std::shared_ptr<movSetting> movSet; // the settings screen on the page "StSet1"
    std::unique_ptr<ApparatusChooser> equip; // page 2 of the tray
    std::unique_ptr<SubstanceChooser> subs;  // page 3 of the tray
    std::shared_ptr<iDragger> iTapper;
    std::shared_ptr<iAms> Ams;
    // Shows the report window (the application root's Report).
    std::function<void()> openReport;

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
    void d_quit();
    void d_ac();
    void SetLabel(int n);
    void saveLabel();
    // Whether the main buttons stand still and shown, so that a chooser may open.
    bool buttonSetAtRest() const;
    void add_Device();
    void add_Sub();
    void closeCreate();
    void doCreate() { closeCreate(); }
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
    void iShowNewNum(int count) override;
    void iShowNewNum2();
    void iRollingAdd(const std::string& type);
    std::string GetUID(const std::string& type, const std::string& viewKind) override;
    void iRollingClear() override;
    void setRefreshVisible(bool shown) override;
    int trayPage() const override;
    // The menu page shown now ("" for none).
    std::string menuPage() const;
    // Closes the topmost card (a settings page, else the menu card) or else the open chooser
    // tray, as its back or close button or a tap on the bench would; false when none is open.
    bool closeTopmost();

  private:
    void buildButtons();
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
