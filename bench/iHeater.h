#pragma once

#include "bench/PointerDrag.h"
#include "bench/iBase.h"
#include "bench/iControl.h"

#include <memory>

class Clip;
class iHeaterFlame;

// The view of a heater on the bench: an alcohol lamp (type 1) or a burner (type 2). It is
// placed and dragged like other apparatus, stands at a stand's foot or under a tripod, is
// lit and put out, and while lit heats the vessel its holder holds above it.
class iHeater : public iBase, public Ignitable {
  public:
    static constexpr double kBestHeight = 163; // stage units from the heater up to the vessel
    static constexpr double kRise = 10;        // stage units the drawing lifts while dragged

    iHeater(std::shared_ptr<Box> model, iLab& lab, const std::string& name, int heaterType);

    // Lets the bench create heaters of the kinds "iHeater1" and "iHeater2".
    static void registerKinds();
    // The flame's temperature at a vessel that far above the heater, °C.
    static double flameAt(double maxCap, double heightAbove);

    const int iHeaterType;          // 1 alcohol lamp, 2 burner
    bool iIsIgn = false;            // lit
    iBase* leakToObj = nullptr;     // the vessel heated, set by the holder
    bool isLeging = true;           // the drawing is being raised or lowered
    bool iMove = false;             // the current press has moved the heater
    double Zaxx = 0, Zaxy = 0;      // tilt offset, stage units
    double iValue = 1, iValueX = 0; // sound volume and pan

    std::shared_ptr<Clip> iD; // frames 1 lamp unlit, 2 lamp lit, 3 burner unlit, 4 burner lit
    // The body, its blurred copy shown at depth, the press area of the body and the one at the
    // flame, the shadow, and an empty overlay, always hidden.
    std::shared_ptr<DisplayObject> Device, Blurs, iHitObj, iHitObj2, iShadow, movLeak;
    std::shared_ptr<iHeaterFlame> iFire;

    // What the control overlay asks.
    bool burning() const override { return iIsIgn; }
    void iDoIgn(bool on) override;
    double MaxCap() const override { return iHeaterType == 1 ? 500 : 1000; }

    // Lights without sound or report entry (loading).
    void iDoIgn2();
    void iDrag(int touchId) override;
    void iStopDrag();
    // Links to the stand or tripod it was let go over, if any.
    void iTestHit() override;
    // Puts the drawing back in place under a holder whose base is at holderY (stage units).
    void ref(double holderY) override;
    void iSetDown() override;
    void iDelete(bool quiet) override;
    void iProg() override;
    void iForget(iBase& gone) override;
    // Heats the vessel above by the flame's temperature at its height, for one frame.
    void iHeatDv();

  private:
    void buildDrawing();
    void showFrame(bool lit);
    void applyDepth(double depthY);
    void applyTilt();
    void iTouchMove();
    // Raises (by -3 a frame) or lowers (+3) the drawing to its resting height less `lift`.
    void slideDrawing(double lift);
    void letGoOfHolder();

    PointerDrag drag_;
    int slide_ = 0; // frame handler raising or lowering the drawing
};
