#pragma once

#include "net/ShareLinks.h"
#include "platform/gui/Clip.h"

#include <array>
#include <functional>
#include <string>

class CheckBox;
class DesktopServices;
class Uploader;
class TextField;
class cDomain;
class iNumberSlider;
class iPan;

// The settings screen on the menu's settings page. It rests on its main page (frame 1):
// the explosions and sound switches, the lab conditions and the buttons to the sub-pages
// "temp", "gas", "speed", "about" and "share". A sub-page plays in from its label, stops,
// and its back button plays it out to its end, where the clip is on its main page again.
// Every change goes to the world's settings at once and is saved by the panel.
class movSetting : public Clip {
  public:
    static constexpr std::array<const char*, 5> kPages{"temp", "gas", "speed", "about", "share"};
    static constexpr std::array<const char*, 7> kPresetButtons{
        "btnPure", "btnProtective", "btnBasic", "btnNatural", "btnH2", "btnCl2", "btnCO2"};
    static constexpr std::array<const char*, 5> kSpeedButtons{"btn0", "btn05", "btn1", "btn2",
                                                              "btn4"};
    static constexpr std::array<double, 5> kSpeeds{0, 0.5, 1, 2, 4};
    // Each sub-page: 5 frames in (it stops on the last), 5 frames out.
    static constexpr int kPageFrames = 10;
    static constexpr int kInFrames = 5;

    // What the share page needs, set by the app. Without an uploader, a lab text or a
    // desktop, the share buttons only close the menu.
    struct Sharing {
        Uploader* uploader = nullptr;
        ShareAddresses addresses;
        std::function<std::string()> labText; // the current bench as a lab text
        DesktopServices* desktop = nullptr;
    };

    explicit movSetting(iPan& panel);

    Sharing sharing;
    // The lab file buttons, set by the app: save the bench to a file, open one. Unset, the
    // buttons only close the menu.
    std::function<void()> saveLabFile, openLabFile;
    std::string updir; // the chosen share target: "fb", "tt" or "em"
    std::string id;    // the lab's id for this share

    // The share buttons: Facebook, Twitter, mail.
    void d_fb() { share("fb"); }
    void d_tt() { share("tt"); }
    void d_email() { share("em"); }
    // Uploads the bench under a new id; the target opens once the upload has completed.
    void UpSend();
    void upsendcomp();
    // Opens the address in the system's browser or mail program.
    void openPage(const std::string& address);

    // The atmosphere preset n (1 to 7), the speed n, the speed selector for n.
    void SetAtm(int n);
    void SetSpd(double n);
    void Goto(double n);
    // The temperature slider changed.
    void cg();
    // The page shown or on its way in or out: "" for the main page.
    std::string pageName() const { return currentLabel(); }

    // Drawn parts: the explosions and sound switches, the texts of temperature (°C), gas,
    // speed and kelvin, the temperature slider, the gas and speed selectors.
    CheckBox* sExp;
    CheckBox* sSound;
    TextField *txtTemp, *txtGas, *txtSpeed, *txtK;
    iNumberSlider* iNTemp;
    Clip* gasSel;
    Clip* speedSel;

  private:
    void share(const char* target);
    void showKelvin();
    void connectMain();
    void connectSubPages();
    void enterFrame(int frame);
    void arrive(int page);
    void showMain();
    void fade(int page, double shown, bool active);

    iPan& panel_;
    cDomain& world_;
    std::array<DisplayObject*, 1 + kPages.size()> pages_{};
};
