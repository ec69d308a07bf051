#pragma once

#include "platform/gui/Clip.h"

#include <array>

class iBtnCo;

// The menu clip: frame 1 shows nothing, each labelled frame one page ("StSet1" settings,
// "Tool" tools, "Reset" bench reset, "Label" label choice) on a card with a close button,
// over a dimmed backdrop `menuDim` that keeps taps from what lies beneath.
class MenuClip : public Clip {
  public:
    static constexpr std::array<const char*, 4> kPages{"StSet1", "Tool", "Reset", "Label"};
    static constexpr std::array<const char*, 6> kTools{"btnMa", "btnFr", "btnpH",
                                                       "btnGl", "btnTh", "btnBu"};
    static constexpr std::array<const char*, 6> kToolMarkers{"mIgn", "mFrz", "mPh",
                                                             "mGr",  "mDt",  "mDr"};
    static constexpr std::array<const char*, 6> kLabelButtons{"btnNone",  "btnMass", "btnVol",
                                                              "btnMolar", "btnTemp", "btnMol"};

    MenuClip();

    // The page shown now, or none on frame 1.
    DisplayObject* page() const;
    DisplayObject* page(const std::string& label) const;
    // Moves the label page's selector to frame n + 1 (over the n-th button).
    void selectLabel(int n);
    std::function<void(int)> SetLabelHandler;
    std::function<void()> iResetHandler;

    // The label page's choice and the reset page's button.
    void SetLabel(int n) {
        if (SetLabelHandler) SetLabelHandler(n);
    }
    void iReset() {
        if (iResetHandler) iResetHandler();
    }

  private:
    void showPageOf(int frame);
};
