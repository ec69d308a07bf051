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
class cDomain;
class iBase;
class iControl;
class iFml;
class iPanLink;
class iReport;
class SoundPlayer;

// The lab bench: owns every apparatus view, steps them, orders their drawing by depth,
// answers hit tests, links held views to holders, keeps the tool modes and the selection,
// follows the tilt and shows newly found reactions on the formula strip.
class iLab : public DisplayObject {
  public:
    using ViewFactory =
        std::function<std::shared_ptr<iBase>(const std::string& name, iLab&, std::shared_ptr<Box>)>;

    iLab(cDomain& world, cDb& db, SoundPlayer& sound);
    ~iLab() override;

    cDomain* cDm;
    cDb* db;
    SoundPlayer* sound;
    iPanLink* iPans = nullptr;
    std::shared_ptr<DisplayObject> iDeviceBox;
    std::shared_ptr<Clip> iDsk;
    std::shared_ptr<iFml> iFmls;
    std::shared_ptr<iControl> iCtrl;
    std::unique_ptr<iReport> myReport;
    std::map<std::string, std::string> mSd; // sound key to asset

    bool iIsTube = false, iIsLid = false;
    bool ipH = false, iGr = false, iDt = false, iDr = false;
    int iDoLink = 0;
    iBase* iDoLink1 = nullptr;
    iBase* iDoLink2 = nullptr;
    iBase* iTheLink = nullptr;
    int iDvNum = 0;
    double rollingX = 0, rollingY = 0;
    int iStoreTime = 0;
    std::string iFmlBox;
    // Writes the bench to the local store; run every 31 frames.
    std::function<void()> iStore;

    // Views in creation order; a removed view stays, not alive.
    const std::vector<std::shared_ptr<iBase>>& views() const { return iBox_; }
    iBase* view(const std::string& name) const;

    static void registerKind(const std::string& kind, ViewFactory factory);

    void iProg();
    iBase* iCreate(const std::string& name, const std::string& kind, std::shared_ptr<Box> model);
    void iRemove(iBase& view);
    void iDvNumSet(int n);

    iBase* iSelected() const { return iSelect_; }
    void iSelected(iBase* view);
    void cancelAll() { iSelected(nullptr); }
    void cancelAll2() { cancelAll(); }
    bool iIgn() const { return iIsIgn_; }
    void iIgn(bool on);
    bool iFrz() const { return iIsFrz_; }
    void iFrz(bool on);

    void iLink(iBase& holder, iBase& held, int slotKind);
    void iInitLink();
    void iCreateLink();

    DisplayObject* iHitDev(const iBase& dragged) const;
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

    void iClear(int n);
    void iCleanMove(double dx);
    void iSortDepth();
    void iFmlShow();
    void accelRollingAvg(double x, double y);
    // The tilt offset of a view at depth y.
    QPointF iProgZax(double y) const;
    static DepthLook changeScale(double x, double y, bool frontBlur = true) {
        return DepthLook::at(x, y, frontBlur);
    }
    void playSound(const std::string& key, double volume = 1, double pan = 0);
    // Starts a sound of the bench that repeats `loops` more times; its channel, or -1.
    int playLoop(const std::string& key, int loops, double volume, double pan);

  private:
    void buildDesk();
    template <typename Test> iBase* firstLive(Test test) const;

    std::vector<std::shared_ptr<iBase>> iBox_;
    std::map<std::string, size_t> index_;
    iBase* iSelect_ = nullptr;
    bool iIsIgn_ = false, iIsFrz_ = false;
};
