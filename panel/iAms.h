#pragma once

#include "platform/gui/Clip.h"

class iBase;
class TextField;

// The amount read-out beside a container: the chooser's amount while a substance is held
// over it (mode 1), or the container's volume for a while after a pour (mode 2).
class iAms : public Clip {
  public:
    iAms();

    int iN = 0; // the mode shown: 0 closed, 1 the chooser's amount, 2 a volume
    std::shared_ptr<Clip> backs, txtGroup;
    // The amount texts of the wide and narrow backgrounds.
    TextField *txtAmount, *txtAmount1, *txtAmount2, *txtAmount3;

    // Stands beside container; opens in a mode (see iN); closes.
    void iSet(const iBase& container);
    // Closes if it shows that container.
    void iForget(const iBase& gone);
    void iStart(int mode);
    void iClose();
    // Shows the container's volume in mL, at the top of its contents, for 90 frames.
    void iMag();
    // The chooser's amount: the number and unit, and the moles when given.
    void show(const std::string& amount, const std::string& unit, const std::string& moles);
    // Plays the background into its narrow form (true, amounts of 10 or less) or its wide one.
    void setNarrow(bool narrow);
    bool narrow() const { return backs->currentFrame() >= 6; }
    void advance() override;

  private:
    static constexpr int kMagFrames = 90;

    std::weak_ptr<const DisplayObject> container_; // the container view it stands beside
    int magFrames_ = 0;                            // frames the volume is still shown
};
