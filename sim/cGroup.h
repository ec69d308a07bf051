#pragma once

#include "sim/Box.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class cDevice;
class cDomain;
class cMatter;
class cReaction;
struct Substance;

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
    double cDropped = 0; // g of traces dropped from the stack, so that no mass goes unaccounted

    // Records below this mass (g) fold into a record of their kind or are dropped.
    static constexpr double kTraceMass = 1e-6;
    // Share (0 to 1) of the heat between a substance's touching solid and liquid that passes
    // in a step at speed 1, melting or freezing it.
    static constexpr double kContactRate = 0.05;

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
    // The first liquid water that has mass.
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
    void cTryThaw(cMatter& a, cMatter& b);
    void cThaw(cMatter& solid, cMatter& liquid);
    // Warms (or cools) matters by one step's heat (J), shared by their heat capacities.
    static void shareHeat(double joules, const std::vector<cMatter*>& matters);
    double dissolvedMass(const cMatter& solute) const;
    // The pair walk's water: cGetWater, kept while it has mass.
    cMatter* scanWater();
    void cDis(cMatter& solute);
    void cDil(cMatter& solute);
    void cReact(const cReaction& reaction);
    void cTransHeat(cMatter& a, cMatter& b);
    bool cPreFml(const std::string& id) const;
    void cPreFmlAdd(const std::string& id);

    cMatter* cRunDepthAt(int depth) const;
    void kill(cMatter& m);
    // Two records of one kind become one: the survivor keeps the mass and the energy.
    void merge(cMatter& a, cMatter& b);

    cMatter* scanWater_ = nullptr;
    std::optional<double> solVol_; // the solution volume (mL) while the records step
    std::vector<std::vector<size_t>> layers_; // stack indexes by depth, for the pair walk
};
