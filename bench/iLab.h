#pragma once

#include "bench/DepthLook.h"
#include "platform/gui/Clip.h"

#include <QPointF>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Box;
class cDb;
class cGroup;
class cDomain;
class iBase;
class iControl;
class iFml;
class iPanLink;
class iReport;
struct LabRecord;
struct LabText;
class SoundPlayer;

// The lab bench: owns every apparatus view, steps them, orders their drawing by depth,
// answers hit tests, links held views to holders, keeps the tool modes and the selection,
// follows the tilt and shows newly found reactions on the formula strip.
class iLab : public DisplayObject {
  public:
    using ViewFactory =
        std::function<std::shared_ptr<iBase>(const std::string& name, iLab&, std::shared_ptr<Box>)>;

    // The bench over the world and the tables, on a stage of 1024 x 768 units.
    iLab(cDomain& world, cDb& db, SoundPlayer& sound);
    ~iLab() override;

    cDomain* cDm;
    cDb* db;
    SoundPlayer* sound;
    // What the bench asks of the panel; none until the panel is made.
    iPanLink* iPans = nullptr;
    // The layer that holds every apparatus view; the desk; the formula strip; the selection
    // popup; the report recorder.
    std::shared_ptr<DisplayObject> iDeviceBox;
    std::shared_ptr<Clip> iDsk;
    std::shared_ptr<iFml> iFmls;
    std::shared_ptr<iControl> iCtrl;
    std::unique_ptr<iReport> myReport;
    std::map<std::string, std::string> mSd; // sound key to asset

    // A tube or a lid is being dragged from the panel.
    bool iIsTube = false, iIsLid = false;
    // Tool modes: pH paper, glass rod, thermometer, dropper.
    bool ipH = false, iGr = false, iDt = false, iDr = false;
    // Tube linking: 0 idle, 1 a tube was made from the panel, 2 its loose end is dragged; with
    // the first container, the second and the tube of the linking in progress.
    int iDoLink = 0;
    iBase* iDoLink1 = nullptr;
    iBase* iDoLink2 = nullptr;
    iBase* iTheLink = nullptr;
    // Apparatus on the bench, tubes not counted.
    int iDvNum = 0;
    // Smoothed accelerometer readings, g.
    double rollingX = 0, rollingY = 0;
    // Frames since the last autosave; the reaction last shown on the formula strip.
    int iStoreTime = 0;
    std::string iFmlBox;
    // Writes the bench to the local store; run every 31 frames.
    std::function<void()> iStore;

    // Views in creation order; a removed view stays, not alive, until the end of the frame.
    const std::vector<std::shared_ptr<iBase>>& views() const { return iBox_; }
    iBase* view(const std::string& name) const;

    static void registerKind(const std::string& kind, ViewFactory factory);
    static bool hasKind(const std::string& kind);

    // The bench as one line of lab text.
    std::string iCode() const;
    // Rebuilds the bench from a lab text; what it passed over, one plain line each.
    std::vector<std::string> iLoadMain(const std::string& text);
    // Takes the room temperature, atmosphere, speed and explosions a lab text keeps, as a
    // lab about to be opened does before its report starts.
    void takeSettings(const std::string& text);

    // One frame: every view's iProg, the formula mailbox, the autosave every 31 frames.
    void iProg();
    // Makes the view of kind over a model already in the world and registers it as name.
    iBase* iCreate(const std::string& name, const std::string& kind, std::shared_ptr<Box> model);
    // Takes a view off the bench, not alive, its model dead; adds n to the apparatus count.
    void iRemove(iBase& view);
    // Drops the views taken off the bench, after every pointer to them is cleared.
    void dropDead();
    void iDvNumSet(int n);

    iBase* iSelected() const { return iSelect_; }
    void iSelected(iBase* view);
    void cancelAll() { iSelected(nullptr); }
    void cancelAll2() { cancelAll(); }
    // Igniter and freezer modes, which exclude each other.
    bool iIgn() const { return iIsIgn_; }
    void iIgn(bool on);
    bool iFrz() const { return iIsFrz_; }
    void iFrz(bool on);

    // Puts held on holder: slot kind 0 a tripod onto a heater, 1 the base, 2 the upper place.
    // iInitLink and iCreateLink attach the first and second end of the tube being linked.
    void iLink(iBase& holder, iBase& held, int slotKind);
    void iInitLink();
    void iCreateLink();

    // Hit tests, in stage units; each returns the first live view that qualifies, or none.
    DisplayObject* iHitDev(const iBase& dragged) const;
    // The same for holders alone: the stand or tripod part a view let go of lands on.
    DisplayObject* iHitHolder(const iBase& dragged) const;
    iBase* iHitForHeater(const iBase& heater) const;
    struct TripodHit {
        int isHit = 0;
        iBase* byObj = nullptr;
    };
    TripodHit iHitTripod(const iBase& tripod) const;
    iBase* iHitTap() const;
    iBase* iHitTool(QPointF at) const;
    iBase* iHitToolPoint(QPointF at) const;
    iBase* iHitToolPointDr(QPointF at) const;
    iBase* iHitToolPointHeat(QPointF at) const;

    // Clear all (or clean up exploded remains); the desk shifted by the tilt, dx in units.
    void iClear(int n);
    void iCleanMove(double dx);
    // Orders the views' drawing by their y, back to front.
    void iSortDepth();
    // Shows a newly announced reaction on the formula strip.
    void iFmlShow();
    // Smooths an accelerometer reading, g.
    void accelRollingAvg(double x, double y);
    // The tilt offset of a view at depth y.
    QPointF iProgZax(double y) const;
    // Scale, darkness and blur of a view at bench position (x, y).
    static DepthLook changeScale(double x, double y, bool frontBlur = true) {
        return DepthLook::at(x, y, frontBlur);
    }
    // A bench sound by key (mSd), volume 0 to 1, pan -1 left to 1 right.
    void playSound(const std::string& key, double volume = 1, double pan = 0);
    // Starts a sound of the bench that repeats `loops` more times; its channel, or -1.
    int playLoop(const std::string& key, int loops, double volume, double pan);

  private:
    void buildDesk();
    // Clears every pointer the bench, its views and the panel keep to a view leaving for good.
    void forget(iBase& gone);
    template <typename Test> iBase* firstLive(Test test) const;
    void takeSettings(const LabText& lab);
    iBase* loadRecord(const LabRecord& record, std::vector<std::string>& passedOver);
    void fillContents(cGroup& contents, const LabRecord& record);
    void finishLoad(const std::vector<iBase*>& loaded, std::vector<std::string>& passedOver);

    std::vector<std::shared_ptr<iBase>> iBox_;
    std::map<std::string, size_t> index_;
    iBase* iSelect_ = nullptr;
    bool iIsIgn_ = false, iIsFrz_ = false;
};
