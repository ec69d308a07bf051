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
        // NOLINTNEXTLINE(modernize-loop-convert)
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

    // The tables; they set it themselves when they are made.
    cDb* cDbs = nullptr;
    // The cloud database updater; set by whoever wires the HTTP client.
    std::unique_ptr<cCloudLab> cCL;
    // Every matter by registry name (key, "_", serial); a removed one's entry is null.
    // cCoreN counts the matters made so far: the next serial.
    std::unordered_map<std::string, std::shared_ptr<cMatter>> cCore;
    long cCoreN = 0;
    // Every box the world steps: contents, container models, heaters, tubes, stands.
    BoxRegistry cBox;

    // Lab settings. cSpeed: simulation speed, times normal (0 pauses), scales every rate.
    // sTemp: room temperature, °C. sAtmN: the atmosphere's number, 1 to 7; sAtm its gases
    // and sAtmPct their volume fractions, 0 to 1.
    double cSpeed = 1;
    double sTemp = 25;
    int sAtmN = 1;
    std::vector<std::string> sAtm{"O2"};
    std::vector<double> sAtmPct{1};
    // Switches: explosions destroy vessels, burning shows flames, the formula strip takes new
    // formulas, sounds play.
    bool sExp = true;
    bool sIgn = true;
    bool sFml = true;
    bool sSound = true;
    // Mass at or below which a matter that is no gas vanishes, g.
    double sFilter = 0.00001;
    // Targets of the flame and the freeze spray tools, °C.
    double sIgnTemp = 900;
    double sFrzTemp = -100;
    // Frames between two layouts of a container view's layers.
    int sCircle = 20;
    // Label colours, 24-bit RGB, of a solid, a liquid, a gas and a dissolved substance.
    int sCol1 = 0xFFFFFF, sCol2 = 0x5AAEFF, sCol3 = 0x999999, sCol4 = 0xEE79FF;
    // The matter field container labels show, by the panel's label choice 0 to 5.
    std::vector<std::string> sLbAry{"", "cMass", "cVol", "cMolar", "cTemp", "cMol"};
    // The mailbox: the last reaction identifier announced, and the report name of the
    // container view where it ran; the bench empties it when it shows the formula.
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
    // Kill a matter or a box by registry name and null its entry.
    void cRemove(const std::string& matterName);
    void cRemove2(const std::string& boxName);
    // One simulation step: every live box steps once.
    void cExist();
    // A field ("Vol" in mL, "MaxTemp" in °C) of the apparatus row of the device's type.
    double cData(const cDevice& device, const std::string& field) const;
    // Puts a reaction identifier and the view's report name in the mailbox.
    void cNoteFml(const std::string& reactionId, const std::string& viewId);
    // A chooser opened or closed.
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
