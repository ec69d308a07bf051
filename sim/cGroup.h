#pragma once

#include "sim/Box.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class cDevice;
class cDomain;
class cMatter;
class cReaction;

// What was taken out of one matter by a volume removal.
struct RemovedPart {
    std::shared_ptr<cMatter> matter;
    double vol = 0;
    double temp = 0;
    double mass = 0;
};

// The contents of one container: the stack of matters from the top (index 0) down, kept
// physically sensible from step to step.
class cGroup : public Box {
  public:
    explicit cGroup(cDomain& domain);
    ~cGroup() override;

    using Stack = std::vector<std::shared_ptr<cMatter>>;

    Stack cStack;
    Stack cStackShow;
    cDomain* cFather;
    cDevice* cDv = nullptr;
    double cAppx = 0.001;
    std::vector<std::pair<int, std::shared_ptr<cMatter>>> cAddSubList;
    double cTotalVol = 0, cTotalMVol = 0, cTotalLVol = 0;
    bool cIsMix = false;
    bool cIsExp = false, cIsGExp = false;
    bool cIsDet = false, cIsLDet = false;
    bool cIsPour = false;
    double cMaxTemp = 0;
    double cMixSpeed = 1;
    long cTime = 0;
    std::map<std::string, long> cFmlBox;

    void cExist() override;
    const Stack& cG() const { return cStackShow; }

    void cAddSub(std::shared_ptr<cMatter> matter, int position, bool isNew = false);
    void cAddSubAll();
    void cClear();
    void Dispose(const std::string& registryKey);

    nlohmann::json cShow(size_t index, const std::string& field) const;
    double cGetpH() const;
    std::vector<cMatter*> cGetSubAt(int depth) const;
    int cGetMaxDepth() const;
    double cGetTotalVol() const { return cTotalVol; }
    double cGetTotalMVol() const { return cTotalMVol; }
    double cGetTotalLVol() const { return cTotalLVol; }
    cMatter* cGetWater() const;
    double cGetSolVol() const;

    void cMix(bool on);
    void cStopMix() { cIsMix = false; }

    // Heat and volume.
    void cHeat(double target, int depth);
    double cGetTemp() const;
    std::vector<RemovedPart> cPopSubAtPct(int depth, double fraction);

    // The first live matter of a substance in stack order, in one state or in any.
    static constexpr int kAnyState = -1;
    cMatter* firstLive(const std::string& name, int state = kAnyState) const;

    // Where a reaction's formula note says it happened; empty for contents without a view.
    std::string viewId() const;

  private:
    void cScan();
    void cScanSubList();
    void cCombine();
    void cSweep();
    void cSetDepth();
    void cQueue();
    void cProgMatter();

    void cTryDil(cMatter& m);
    void cTryDic(cMatter& m);
    void cTryDis(cMatter& a, cMatter& b);
    void cTryReact(cMatter& a, cMatter& b);
    void cTryHeat(cMatter& a, cMatter& b);
    void cDis(cMatter& solute);
    void cDil(cMatter& solute);
    void cReact(const cReaction& reaction);
    void cTransHeat(cMatter& a, cMatter& b);
    bool cPreFml(const std::string& id) const;
    void cPreFmlAdd(const std::string& id);

    cMatter* cRunDepthAt(int depth) const;
    void kill(cMatter& m);
};
