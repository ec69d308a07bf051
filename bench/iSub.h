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

    // The record drawn, and the container view that holds this band.
    std::shared_ptr<cMatter> cM;
    SubHost* iCtn;
    // Still drawn: false once the record died or the band was removed.
    bool iLife = true;
    std::string iName;         // the record's serial
    int iPreState = 0;         // state code the look was last made for (0 none yet)
    bool iIsIgn = false;       // a flame is shown
    double iWdth;              // band width, stage units
    double realSize = 0;       // mL shown while the band grows in
    bool isAdding = false;     // the band is growing in
    double last_vol = 0;       // mL shown at the last refresh
    std::shared_ptr<iFire> iF; // the flame while the record burns

    // The picture's frame: 1 empty, 2 solid, 3 liquid or dissolved, 4 gas.
    int frame() const { return frame_; }
    // Follows the record for one frame: life, look by state, size, surface and signals.
    void iRefresh();
    // Body height (n = 2) or half of it, stage units; 0 for gases and dead records.
    double iGetHt(int n) const;
    // Leaves once the record has died; iRemove leaves at once (flame off, host told).
    void iScanLife();
    void iSweep() { iScanLife(); }
    void iRemove();

    void advance() override;

    // How strongly a dissolved record tints the solution of that water, 0 to 1: by its own
    // opacity, deeper as it nears saturation; 0 for a colourless one.
    static double tintOf(const cMatter& solute, const cMatter* water);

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
    // The share of the tint's full strength that a solution shows, from how near saturation
    // it is (both 0 to 1).
    static double absorbed(double saturated);
    void placeBands(double shownVolume);
    void fadeFrom(double alpha);
    void leave();
    void showIfSeen();

    int frame_ = 1;
    double targetVol_ = 0; // mL the band grows towards
    bool fading_ = false;
    // All that is drawn, and the bands within it; the body band is drawn, the lower and
    // upper edges only place it.
    std::shared_ptr<DisplayObject> sub_, subMuch_;
    std::shared_ptr<SubBand> lower_, body_, upper_;
    std::shared_ptr<SubSurfaceLine> surface_;
    std::shared_ptr<BubbleClip> bubble_;
    std::shared_ptr<PrecipitateClip> precipitate_;
    std::shared_ptr<MistClip> mist_;
};
