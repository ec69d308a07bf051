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
    // A container of apparatus type (a key of the apparatus table) holding contents.
    cDevice(std::shared_ptr<cGroup> contents, const std::string& type, cDomain& domain);

    // Capacity, mL, and temperature limit, °C, from the apparatus table.
    double cVol = 0;
    double cMaxTemp = 0;
    // Temperature of the surroundings, °C: the room's when the model was made; the air is
    // made at it and the contents cool toward it.
    double cTemp = 0;
    // Volume tolerance of filling and overflow, mL.
    double cAppx = 10;
    // The contents.
    std::shared_ptr<cGroup> cMt;
    // The view that shows it, if any.
    ContainerView* iDv = nullptr;
    // A lid is on; the view is pouring it out (both copied from the view every frame).
    bool cLid = false;
    bool cIsLeak = false;
    // The atmosphere's gases and their volume fractions (0 to 1) that fill its free room.
    std::vector<std::string> cAtm;
    std::vector<double> cAtmPct;
    // The containers linked to it by glass tubes, in linking order.
    std::vector<std::weak_ptr<cDevice>> cLinkTo;

    void cExist() override;
    // Mean temperature of the contents, °C; their pH.
    double cGetTemp() const;
    double cGetpH() const;
    // Heats the bottom layer toward target °C for one step (a heater, every frame).
    void cHeat(double target);
    // Stirring on or off; empty the contents.
    void cMix(bool on);
    void cClear();
    // Links another container by a tube; the index of the link. cDisLink removes one.
    size_t cLink(const std::shared_ptr<cDevice>& other);
    // Whether the container that view shows is linked to this one.
    bool cHasLink(const ContainerView& view) const;
    void cDisLink(size_t index);

    // The report name of its view; empty without one.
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
