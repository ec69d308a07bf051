#pragma once

#include "platform/gui/DisplayObject.h"

#include <memory>
#include <string>

class BubbleClip;
class MistClip;
class PrecipitateClip;
class SubBand;
class SubHost;
class SubSurfaceLine;
class cMatter;
class iFire;

// One matter record drawn inside its container: a band whose height follows its volume, in
// the look of its state, with its surface, bubbles, precipitate, mist and flame.
class iSub : public DisplayObject {
  public:
    iSub(std::shared_ptr<cMatter> record, SubHost& container);

    std::shared_ptr<cMatter> cM;
    SubHost* iCtn;
    bool iLife = true;
    std::string iName; // the record's serial
    int iPreState = 0;
    bool iIsIgn = false;   // a flame is shown
    double iWdth;          // band width, stage units
    double realSize = 0;   // mL shown while the band grows in
    bool isAdding = false; // the band is growing in
    double last_vol = 0;   // mL shown at the last refresh
    std::shared_ptr<iFire> iF;

    // The picture's frame: 1 empty, 2 solid, 3 liquid or dissolved, 4 gas.
    int frame() const { return frame_; }
    void iRefresh();
    // Body height (n = 2) or half of it, stage units; 0 for gases and dead records.
    double iGetHt(int n) const;
    void iScanLife();
    void iSweep() { iScanLife(); }
    void iRemove();

    void advance() override;

  private:
    void iShow();
    void DoIf();
    void DoSize();
    void DoSurf(bool always);
    void DoBubble();
    void DoPrec();
    void DoMist();
    void DoEva();
    void tintSolution();
    void placeBands(double shownVolume);
    void fadeFrom(double alpha);
    void leave();
    void showIfSeen();

    int frame_ = 1;
    double targetVol_ = 0; // mL the band grows towards
    bool fading_ = false;
    std::shared_ptr<DisplayObject> sub_, subMuch_;
    std::shared_ptr<SubBand> lower_, body_, upper_;
    std::shared_ptr<SubSurfaceLine> surface_;
    std::shared_ptr<BubbleClip> bubble_;
    std::shared_ptr<PrecipitateClip> precipitate_;
    std::shared_ptr<MistClip> mist_;
};
