#pragma once

#include <QPointF>
#include <array>
#include <memory>
#include <string>

class ArtObject;
class DisplayObject;
class iBase;
class iPan;
struct TouchEvent;

// One picture of the apparatus strip: the button, what it makes and the marker of its picture.
struct ApparatusButton {
    const char* button;  // "btnBeaker"
    const char* type;    // the apparatus type ("Beaker1"), or the tube's and lid's own words
    const char* kind;    // what pCreate makes: "cDevice", "cHeater1", ... ; "" for tube and lid
    const char* marker;  // the picture "q" + marker hides while the new object is placed
    const char* caption; // the words under the picture
    const char* uid;     // the display name the report numbers ("Beaker(250mL)")
};

// The apparatus chooser, page 2 of the tray: a strip of apparatus pictures that slides
// sideways, and from which a picture pulled down makes that apparatus under the finger.
class ApparatusChooser {
  public:
    static constexpr double kStart = -487; // strip x at its start (tray units)
    static constexpr double kTravel = 550; // how far it slides to the left
    static constexpr double kArm = 25;     // stage units a press moves before it means a gesture
    static constexpr double kSpacing = 92; // between pictures
    static const std::array<ApparatusButton, 17> kButtons;

    ApparatusChooser(iPan& pan, DisplayObject& page);

    bool seton = false;     // the current press is armed for creation
    QPointF setp;           // pointer at the press
    double setmovesp = 0;   // last drag speed, stage units a move
    double gosetmovesp = 0; // fling speed, stage units a frame
    double iSexPx = kStart; // remembered strip x
    std::string iPreSet;    // marker of the last apparatus taken
    bool crsn = false;      // connect the buttons once the tray has slid in

    std::shared_ptr<DisplayObject> strip;
    std::shared_ptr<ArtObject> iTube, iLid; // the drag images, children of the panel

    void doAddEquip();
    void eCD(int n);
    void setmd(const TouchEvent& e);
    void setmm(const TouchEvent& e);
    void setmu();
    void stopFling();
    // Makes an object of the class under the finger; the container or holder is dragged.
    iBase* pCreate(const std::string& type, const std::string& kind, const TouchEvent* e);
    void iSet(const std::string& marker);
    void cCreateTube();
    iBase* cCreateTubeSuper();
    // The display name of a type made by a kind of view ("iHeater2"), without its number;
    // the type itself for one the strip does not make.
    static std::string displayName(const std::string& type, const std::string& viewKind);

  private:
    void buildStrip(DisplayObject& page);
    void listenOnStage();
    void press(const ApparatusButton& b, const TouchEvent& e);
    void dragTool(ArtObject& image, bool isTube);
    void endToolDrag();
    void clampStrip();

    iPan& pan_;
    bool connected_ = false;
    bool watchingMoves_ = false, watchingRelease_ = false, dragging_ = false;
    double lastX_ = 0;
    int fling_ = 0;
    bool toolDragged_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // for the stage's listeners
};
