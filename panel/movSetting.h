#pragma once

#include "platform/gui/Clip.h"

#include <array>

class CheckBox;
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

    explicit movSetting(iPan& panel);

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
