#pragma once

#include "bench/HoverCountdown.h"
#include "bench/SubHost.h"
#include "bench/iBase.h"
#include "bench/iLabel.h"
#include "sim/ContainerView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Clip;
class ContentsLayer;
class EffectClip;
class ExplosionClip;
class FunnelStream;
class PourStream;
class Stage;
class cDevice;
class iSub;
struct VesselShape;

// The view of one container on the bench: it is placed, dragged, set down, hovered over
// another container until that one is ready, tipped with its pour handle to pour, closed by
// a lid or tube stoppers, and it draws its contents, effects, explosion and labels.
class iDevice : public iBase, public SubHost, public LabelHost {
  public:
    static constexpr double kPourLift = -150;  // the drawing's y in pouring position
    static constexpr double kHandleTop = -109; // the pour handle's highest y

    iDevice(std::shared_ptr<cDevice> model, iLab& lab, const std::string& name);
    ~iDevice() override;

    // Lets the bench create container views of the kind "iDevice".
    static void registerKind();

    // The vessel type's outline and art, and the container model drawn.
    const VesselShape& shape;
    std::shared_ptr<cDevice> device;
    bool iIsCap = false;  // a lid (not a tube) is on
    unsigned iLidNum = 0; // tube stoppers in the mouth
    // A small vessel type.
    bool isSmall = false;
    bool isLeging = true;         // the drawing is being raised or lowered
    bool iMove = false;           // the current touch has moved the container
    int iTID = 0;                 // the touch that holds the container
    iDevice* iPotObj = nullptr;   // the container hovered over
    HoverCountdown flash;         // this container's count as a pour target
    iBase* leakToObj = nullptr;   // where this container pours to
    iDevice* leakMeObj = nullptr; // the container pouring into this one
    // This pour is in the report.
    bool iPouringReported = false;
    int iPourTID = -1;                 // the touch on the pour handle
    double iMovetoX = 0, iMovetoY = 0; // pouring position, stage units
    bool iIsLeak = false;              // something flowed out last frame
    double Zaxx = 0, Zaxy = 0;         // tilt offset, stage units
    double iValue = 1, iValueX = 0;    // volume and pan of the view's sounds
    int mSc = -1;                      // the pouring loop's channel
    int mFlameStream = -1;             // the flame loop's channel

    // Layers and effects.
    std::map<std::string, std::shared_ptr<iSub>> iBox; // by record serial; empty once removed
    // Holds the layers, cut to the inside of the vessel.
    std::shared_ptr<ContentsLayer> iCtn;
    int iCircle = 0; // frames into the layout cycle
    double iHt = 0;  // stage units stacked in the current layout
    // The contents hold liquid water.
    bool iHasWater = false;
    double iWater = 0;   // y of the liquid water band, stage units
    std::string iEffect; // the effect running: "", "Glow", "E1", "E2", "Smoke", "Det", "LDet"
    // The hand flame has set off a gas blast here; the column of record labels.
    bool iBlasted = false;
    std::shared_ptr<iLabel> label;

    // Parts of the drawing: the tilting drawing; in it from the back the back wall and clamp,
    // the front glass, the lid and cap, the blurred copy at depth, and the layers' holder.
    std::shared_ptr<DisplayObject> iD, Device_1, Device_2, Device_3, Blurs, iSubInst;
    // The body area the bench searches, where pours and tools aim, the touch area, the pour
    // control and its knob, the lid and the cap.
    std::shared_ptr<DisplayObject> iHitObj, iHitObj2, iTouchArea, iPour, btnPour, iLid, iCap;
    std::shared_ptr<DisplayObject> iShadow;
    std::shared_ptr<DisplayObject> iRef; // the room reflected in the glass
    // The ready-to-pour ring over the mouth, and the preview of a substance being added.
    std::shared_ptr<Clip> iRTP, PreSub;
    // The running effect's drawing, the explosion with its remains, the stream poured from the
    // lip and the one from a funnel's stem.
    std::shared_ptr<EffectClip> iEffectClip;
    std::shared_ptr<ExplosionClip> iExp;
    std::shared_ptr<PourStream> movLeak;
    std::shared_ptr<FunnelStream> movLeakObj;

    double rotation() const; // of the vessel layers, degrees
    bool isFunnel() const { return iType == "Funnel"; }

    // Touch cycle, landing, raising and lowering.
    void iDrag(int touchId) override;
    void iTouchBegin(const TouchEvent& event);
    void iTouchMove();
    void iTouchEnd();
    void iStopDrag();
    void iTestHit() override;
    void iTestHitDev();
    void iFlash();
    void iStopFlash();
    void iRaise();
    void iDrop();

    // Pouring.
    void iMoveTo(iDevice& target);
    void iDragPour(const TouchEvent& event);
    void iLeak();
    void iLeakTo(double volume);
    // Whether what this pours into is gone, closed or moved away from under it, or what a
    // draining funnel drains into is gone.
    bool pourTargetLost() const;
    // The finger lets go of the pour handle, which springs back and turns the vessel upright.
    void letGoOfHandle();
    void iPutDown();
    void iPutDownQuick();
    void iSetDown() override;
    void ref(double holderY) override;
    void iRot(bool on) override;
    // A stand's clamp holds a hung funnel or test tube: its drawing shows.
    void iShowClamp(bool on) override;
    // A funnel hung over a vessel drains into it (none stops the draining).
    void iDrainTo(iBase* target) override { leakToObj = target; }

    // The hand flame and the freezer over the container: for one frame every layer is heated
    // toward the ignition (with oxygen only) or the freezing temperature.
    void iDoIgn(bool on);
    void iDoFrz(bool on);

    // Lids, tools, removal.
    void iSetLid(bool on);
    void iLidUp();
    void iLidUpHide();
    void iScanTool();
    void iClear() override;
    void iDelete(bool quiet) override;
    void iForget(iBase& gone) override;

    // Frame step, layers, explosion, effects.
    void iProg() override;
    void iSubRefresh() override;
    void iScanSub();
    void iSweep();
    void iProgExp();
    double getpH() const;
    double iGetTemp() const;

    // What the layers and the labels ask.
    cDomain& world() const override;
    const cGroup& contents() const override;
    double capacity() const override;
    double insideDepth() const override;
    // How far right of the origin the vessel's own controls shown now reach (the lid's remove
    // button, the pour handle); none when none is shown.
    std::optional<double> ownControlsRight() const;
    double bodyTilt() const override { return rotation(); }
    bool isTestTube() const override { return iType == "TT"; }
    void doEffect(const iSub* layer, const std::string& effect) override;
    void iRemove(const std::string& serial) override;
    bool labelsShown() const override;
    int labelType() const override;

  private:
    // What the model knows of its view.
    class ModelLink : public ContainerView {
      public:
        explicit ModelLink(iDevice& view) : view_(view) {}
        cDevice* cDv() const override { return view_.device.get(); }
        std::string reportName() const override { return view_.iUID; }

      private:
        iDevice& view_;
    };

    void buildDrawing();
    void buildPourControl();
    void buildPreview();
    std::shared_ptr<DisplayObject> makeArea(const char* name, QRectF box, bool touches);
    std::string GetUID() const;
    void applyDepth(double depthY);
    void applyTilt();
    void setRotation(double degrees);
    void startFlame(const char* key);
    void stopFlame();
    void stopPourSound();
    void closeAmountReadout();
    void applyEffect(const iSub* layer, const std::string& effect);
    void listenToStage();
    void placeStream();
    // Runs a step every frame until it returns true, while the view lives; its handler id.
    int everyFrame(std::function<bool()> step);
    void cancel(int& handler);
    Stage* stageOf() const;

    ModelLink link_;
    bool listening_ = false; // stage listeners are in place
    bool dragging_ = false;  // moves and the end of iTID are followed
    bool pendingDrag_ = false;
    int pendingTouch_ = 0;
    double lastDepthY_ = -1, lastDepthX_ = -1; // the depth y and the x of the last look
    int raiseHandler_ = 0, moveHandler_ = 0, downHandler_ = 0, handleHandler_ = 0;
    int flashHandler_ = 0;
    double handleGrab_ = 0;   // the pointer's offset from the handle when taken
    std::string effectOwner_; // serial of the layer that asked for the running effect
    std::vector<std::shared_ptr<iSub>> leaving_; // removed layers, kept until the next pass
    Stage* stage_ = nullptr;
};
