#pragma once

#include "db/TableWorld.h"
#include "db/cCloudLab.h"
#include "sim/Box.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class cDb;
class cDevice;
class cGroup;
class cMatter;

// The boxes of the world by name, stepped in the order they were made.
class BoxRegistry {
  public:
    void put(const std::string& name, std::shared_ptr<Box> box);
    void remove(const std::string& name);
    std::shared_ptr<Box> find(const std::string& name) const;
    template <typename F> void forEachLive(F&& visit) const {
        // Indexes, not iterators: a step may register new boxes.
        for (size_t i = 0; i < order_.size(); ++i)
            if (auto box = order_[i].second) visit(*box);
    }
    void clear();

  private:
    std::vector<std::pair<std::string, std::shared_ptr<Box>>> order_;
    std::unordered_map<std::string, size_t> index_;
};

// The simulation world: settings, the registries of matters and boxes, the factory that makes
// them, the per-frame step, and the mailbox that announces a newly seen reaction.
class cDomain : public TableWorld {
  public:
    cDomain();
    ~cDomain() override;
    cDomain(const cDomain&) = delete;
    cDomain& operator=(const cDomain&) = delete;

    cDb* cDbs = nullptr;
    // The cloud database updater; set by whoever wires the HTTP client.
    std::unique_ptr<cCloudLab> cCL;
    std::unordered_map<std::string, std::shared_ptr<cMatter>> cCore;
    long cCoreN = 0;
    BoxRegistry cBox;

    double cSpeed = 1;
    double sTemp = 25;
    int sAtmN = 1;
    std::vector<std::string> sAtm{"O2"};
    std::vector<double> sAtmPct{1};
    bool sExp = true;
    bool sIgn = true;
    bool sFml = true;
    bool sSound = true;
    double sFilter = 0.00001;
    double sIgnTemp = 900;
    double sFrzTemp = -100;
    int sCircle = 20;
    int sCol1 = 0xFFFFFF, sCol2 = 0x5AAEFF, sCol3 = 0x999999, sCol4 = 0xEE79FF;
    std::vector<std::string> sLbAry{"", "cMass", "cVol", "cMolar", "cTemp", "cMol"};
    std::string cFmlBoxId;
    std::string cFmlBoxIdD;
    // Told of every formula note as it is made; the mailbox itself keeps only the latest.
    std::function<void(const std::string& reactionId, const std::string& viewId)> cNoteListener;

    // Makes and registers a matter; empty when the key is no plain substance of the table.
    std::shared_ptr<cMatter> cCreatMatter(const std::string& key, double mass, double temp);
    // Makes and registers a box of a kind ("cGroup", "cDevice", "cHeater", "cTube",
    // "cStructure", "cTripod"); empty for any other kind or a device without contents.
    std::shared_ptr<Box> cCreate(const std::string& name, const std::string& kind,
                                 const std::shared_ptr<cGroup>& contents = nullptr,
                                 const std::string& type = "");
    std::shared_ptr<cGroup> cCreateGroup(const std::string& name);
    std::shared_ptr<cDevice> cCreateDevice(const std::string& name,
                                           const std::shared_ptr<cGroup>& contents,
                                           const std::string& type);
    void cRemove(const std::string& matterName);
    void cRemove2(const std::string& boxName);
    void cExist();
    double cData(const cDevice& device, const std::string& field) const;
    void cNoteFml(const std::string& reactionId, const std::string& viewId);
    void cFocus(bool) { sCircle = 20; }

    // What the tables ask of the world.
    void useTables(cDb& tables) override { cDbs = &tables; }
    double roomTemperature() const override { return sTemp; }
    std::shared_ptr<cMatter> makeMatter(const std::string& key, double grams,
                                        double celsius) override {
        return cCreatMatter(key, grams, celsius);
    }
    MatterAmount amountOf(const cMatter& matter) const override;
};
