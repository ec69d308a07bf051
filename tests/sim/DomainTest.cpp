// The world: its settings, the factory and registries of matters and boxes, the per-frame
// step, and the formula mailbox.
#include "tests/fixtures/ModelFixture.h"

#include "sim/cHeater.h"
#include "sim/cStructure.h"
#include "sim/cTube.h"

#include <string>
#include <vector>

namespace {

// Each test works on the fixture's domain through its public calls, then checks what they return
// and the state they leave behind. Matters and boxes live in separate registries: cCreatMatter and
// cRemove work on cCore, cCreate and cRemove2 on cBox. The tests hold their own shared pointers to
// what they create, so they can still inspect an object after the domain has dropped it.
class DomainTest : public ModelFixture {
  protected:
    // A null entry counts as absent, so the answer is the same whether a removal erases the key or
    // only empties its pointer.
    bool registered(const std::string& name) const {
        auto it = domain.cCore.find(name);
        return it != domain.cCore.end() && it->second != nullptr;
    }
};

// A box that notes every step it takes.
class RecordingBox : public Box {
  public:
    // The log is held by reference so that several boxes append to one vector and their relative
    // order shows; it must outlive the last step they take.
    RecordingBox(std::vector<std::string>& log, std::string tag)
        : log_(log), tag_(std::move(tag)) {}
    void cExist() override { log_.push_back(tag_); }

  private:
    std::vector<std::string>& log_;
    std::string tag_;
};

} // namespace

TEST_F(DomainTest, StartsWithTheLabDefaults) {
    EXPECT_EQ(domain.cDbs, &db);
    EXPECT_TRUE(domain.cCore.empty());
    EXPECT_EQ(domain.cCoreN, 0);
    EXPECT_DOUBLE_EQ(domain.cSpeed, 1);
    EXPECT_DOUBLE_EQ(domain.sTemp, 25);
    EXPECT_EQ(domain.sAtmN, 1);
    EXPECT_EQ(domain.sAtm, std::vector<std::string>{"O2"});
    // Shares run parallel to the gas names in sAtm, as fractions of the whole: 1 means the air is
    // all oxygen.
    EXPECT_EQ(domain.sAtmPct, std::vector<double>{1});
    EXPECT_TRUE(domain.sExp);
    EXPECT_TRUE(domain.sIgn);
    EXPECT_TRUE(domain.sFml);
    EXPECT_TRUE(domain.sSound);
    EXPECT_DOUBLE_EQ(domain.sFilter, 0.00001);
    EXPECT_DOUBLE_EQ(domain.sIgnTemp, 900);
    EXPECT_DOUBLE_EQ(domain.sFrzTemp, -100);
    EXPECT_EQ(domain.sCircle, 20);
    EXPECT_EQ(domain.sCol1, 0xFFFFFF);
    EXPECT_EQ(domain.sCol2, 0x5AAEFF);
    EXPECT_EQ(domain.sCol3, 0x999999);
    EXPECT_EQ(domain.sCol4, 0xEE79FF);
    EXPECT_EQ(domain.sLbAry,
              (std::vector<std::string>{"", "cMass", "cVol", "cMolar", "cTemp", "cMol"}));
    EXPECT_EQ(domain.cFmlBoxId, "");
    EXPECT_EQ(domain.cFmlBoxIdD, "");
}

// ---- Matters ----------------------------------------------------------------------------

TEST_F(DomainTest, MattersAreRegisteredUnderKeyAndSerial) {
    // One counter numbers matters of all keys: the water takes 0, so the salt takes 1 although it
    // is the first of its own key, and cCoreN is left at 2.
    auto water = domain.cCreatMatter("H2O", 10, 25);
    auto salt = domain.cCreatMatter("NaCl", 2, 25);
    ASSERT_TRUE(water && salt);
    EXPECT_EQ(water->cSign, "0");
    EXPECT_EQ(salt->cSign, "1");
    EXPECT_EQ(water->cSignReturn(), "0");
    EXPECT_EQ(domain.cCoreN, 2);
    ASSERT_TRUE(registered("H2O_0"));
    ASSERT_TRUE(registered("NaCl_1"));
    EXPECT_EQ(domain.cCore.at("H2O_0"), water);
    EXPECT_EQ(domain.cCore.at("NaCl_1"), salt);
    EXPECT_EQ(water->cFather, &domain);
    EXPECT_DOUBLE_EQ(water->cMass, 10);
    EXPECT_DOUBLE_EQ(water->cTemp, 25);
    EXPECT_TRUE(water->cLife);
}

TEST_F(DomainTest, MakesNoMatterOfAKeyThatIsNoPlainSubstance) {
    // "h2o" is here because the lookup is case-sensitive. A refused key must use up no serial
    // either, so cCoreN stays 0.
    for (const char* key : {"Nope", "h2o", "", "H2SO4_", "Rainbow", "Water_Gas"}) {
        EXPECT_EQ(domain.cCreatMatter(key, 10, 25), nullptr) << key;
        EXPECT_EQ(domain.cCoreN, 0) << key;
        EXPECT_TRUE(domain.cCore.empty()) << key;
    }
}

TEST_F(DomainTest, RemovedMatterIsDeadAndItsSerialIsNotReused) {
    auto first = matter("H2O", 10);
    domain.cRemove("H2O_0");
    // Removal marks the object itself, since holders of the pointer keep it alive and have no
    // other sign that it is gone.
    EXPECT_FALSE(first->cLife);
    EXPECT_FALSE(registered("H2O_0"));
    auto second = matter("H2O", 10);
    // If serial 0 were given out again, a name kept from before the removal would lead to a
    // different matter.
    EXPECT_EQ(second->cSign, "1");
    EXPECT_TRUE(registered("H2O_1"));
    EXPECT_FALSE(registered("H2O_0"));
    EXPECT_TRUE(first != second);
    domain.cRemove("H2O_0"); // a second removal changes nothing
    EXPECT_TRUE(second->cLife);
}

// ---- Boxes ------------------------------------------------------------------------------

TEST_F(DomainTest, CreatesEachBoxKindUnderItsName) {
    struct Case {
        const char* kind;
        const char* name;
        const char* wantKind;
        const char* wantType;
    };
    // A group leaves both kind and type blank, so these fields can't tell what it is.
    const Case cases[] = {
        {"cGroup", "g1", "", ""},
        {"cHeater", "h1", "cHeater", "Heater"},
        {"cTube", "t1", "cTube", "Tube"},
        {"cStructure", "s1", "cStructure", "SteelStand"},
        {"cTripod", "s2", "cTripod", "Tripod"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto box = domain.cCreate(c.name, c.kind);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->cName, c.name);
        EXPECT_EQ(box->cKind, c.wantKind);
        EXPECT_EQ(box->cType, c.wantType);
        EXPECT_TRUE(box->cLife);
        EXPECT_EQ(domain.cBox.find(c.name), box);
    }
    // The name and kind strings don't prove the class, so the casts do. A tripod is a cStructure
    // too, told apart only by its kind and type.
    EXPECT_TRUE(std::dynamic_pointer_cast<cGroup>(domain.cBox.find("g1")));
    EXPECT_TRUE(std::dynamic_pointer_cast<cHeater>(domain.cBox.find("h1")));
    EXPECT_TRUE(std::dynamic_pointer_cast<cTube>(domain.cBox.find("t1")));
    EXPECT_TRUE(std::dynamic_pointer_cast<cStructure>(domain.cBox.find("s1")));
    EXPECT_TRUE(std::dynamic_pointer_cast<cStructure>(domain.cBox.find("s2")));
}

TEST_F(DomainTest, CreatesADeviceAroundItsContents) {
    auto g = contents("g7");
    auto box = domain.cCreate("d7", "cDevice", g, "Beaker1");
    auto device = std::dynamic_pointer_cast<cDevice>(box);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->cName, "d7");
    EXPECT_EQ(device->cKind, "cDevice");
    EXPECT_EQ(device->cType, "Beaker1");
    // The device shares the group it was given rather than copying it, so changes made through
    // either pointer are seen by both.
    EXPECT_EQ(device->cMt, g);
    EXPECT_EQ(domain.cBox.find("d7"), box);
}

TEST_F(DomainTest, AnUnknownKindCreatesNothing) {
    // Failure is reported by a null result and not by an exception, so callers passing a kind from
    // outside must check it.
    EXPECT_EQ(domain.cCreate("x1", "cBeaker"), nullptr);
    EXPECT_EQ(domain.cCreate("x2", ""), nullptr);
    EXPECT_EQ(domain.cBox.find("x1"), nullptr);
    EXPECT_EQ(domain.cBox.find("x2"), nullptr);
}

TEST_F(DomainTest, DataReadsTheApparatusRowOfTheDevice) {
    auto beaker = container("Beaker1");
    // The expected value comes from the same table, so the test survives a change of the data;
    // at() throws if the row or column is missing.
    EXPECT_DOUBLE_EQ(domain.cData(*beaker, "Vol"), db.cData.at("Beaker1").at("Vol").get<double>());
    EXPECT_DOUBLE_EQ(domain.cData(*beaker, "MaxTemp"),
                     db.cData.at("Beaker1").at("MaxTemp").get<double>());
}

// ---- The step ---------------------------------------------------------------------------

TEST_F(DomainTest, StepsEveryLiveBoxOnceInCreationOrder) {
    std::vector<std::string> log;
    // These names are in no sorted order: a registry sorted by name would step a1, d2, g10, g9, z0
    // and fail.
    for (const char* name : {"g9", "d2", "a1", "z0", "g10"})
        domain.cBox.put(name, std::make_shared<RecordingBox>(log, name));
    domain.cExist();
    EXPECT_EQ(log, (std::vector<std::string>{"g9", "d2", "a1", "z0", "g10"}));
    log.clear();
    // Taking a box out of the middle must leave the others in their order, which swapping the last
    // one into the gap would not.
    domain.cRemove2("a1");
    domain.cExist();
    EXPECT_EQ(log, (std::vector<std::string>{"g9", "d2", "z0", "g10"}));
}

TEST_F(DomainTest, ARemovedBoxIsDeadNoLongerSteppedAndResolvesToNothing) {
    auto g = contents("g1");
    auto other = contents("g2");
    step();
    EXPECT_EQ(g->cTime, 1);
    domain.cRemove2("g1");
    EXPECT_FALSE(g->cLife);
    EXPECT_EQ(domain.cBox.find("g1"), nullptr);
    // Three more steps bring g2 from 1 to 4, while g1 keeps the count it had when it was removed.
    step(3);
    EXPECT_EQ(g->cTime, 1);
    EXPECT_EQ(other->cTime, 4);
}

// ---- Formula mailbox --------------------------------------------------------------------

TEST_F(DomainTest, MailboxKeepsOnlyTheLatestAnnouncement) {
    domain.cNoteFml("HCl_NaOH", "id1");
    EXPECT_EQ(domain.cFmlBoxId, "HCl_NaOH");
    EXPECT_EQ(domain.cFmlBoxIdD, "id1");
    // Both fields must change together, or the new formula would be paired with the id of the
    // previous one. Nothing is queued, so a reader that looks after this call never sees the first
    // announcement.
    domain.cNoteFml("Fe_HCl", "id2");
    EXPECT_EQ(domain.cFmlBoxId, "Fe_HCl");
    EXPECT_EQ(domain.cFmlBoxIdD, "id2");
}
