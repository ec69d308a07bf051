#pragma once

#include "platform/gui/Clip.h"

class TextField;

// The three main buttons (apparatus, substances, tools) with the new-substance badge. Frame 1
// is the rest; frames 2 to 14 hide the buttons (stopping at 14), 16 to 20 show them (stopping
// at 20).
class ButtonSet : public Clip {
  public:
    static constexpr int kHideFrom = 2, kHidden = 14, kShowFrom = 16, kShown = 20;

    ButtonSet();

    // The apparatus, substance and save buttons.
    DisplayObject* btnEquip;
    DisplayObject* btnSub;
    DisplayObject* btnSave;
    DisplayObject* NewNum; // the badge: frame 1 hidden, frame 2 shown
    TextField* txtNum;
    std::function<void()> onRest; // reaching the rest frame

    bool atRest() const { return currentFrame() == 1; }
    void showBadge(int count);
    void hideBadge();

  private:
    void layout(int frame);
};
