#pragma once

#include "sim/Box.h"

#include <memory>
#include <string>
#include <vector>

class ContainerView;
class cDomain;
class cGroup;
struct RemovedPart;

// The model of one container apparatus: capacity, temperature limit, lid, the air that fills
// its free room, overflow, gas passed through tube links, and cooling toward the room.
class cDevice : public Box {
  public:
    cDevice(std::shared_ptr<cGroup> contents, const std::string& type, cDomain& domain);

    double cVol = 0;
    double cMaxTemp = 0;
    double cTemp = 0;
    double cAppx = 10;
    std::shared_ptr<cGroup> cMt;
    ContainerView* iDv = nullptr;
    bool cLid = false;
    bool cIsLeak = false;
    std::vector<std::string> cAtm;
    std::vector<double> cAtmPct;
    std::vector<std::weak_ptr<cDevice>> cLinkTo;

    void cExist() override;
    double cGetTemp() const;
    double cGetpH() const;
    void cHeat(double target);
    void cMix(bool on);
    void cClear();
    size_t cLink(const std::shared_ptr<cDevice>& other);
    bool cHasLink(const ContainerView& view) const;
    void cDisLink(size_t index);

    std::string viewId() const;

  private:
    cDomain* cFather;

    bool isOpenDish() const { return cType == "Watch" || cType == "Bowl"; }
    bool isFree() const;
    void fillWithAir();
    void overflow();
    void transfer();
    void receive(const std::vector<RemovedPart>& parts);
    void cool();
};
