// What the database keeps in the local store and finds there at the next start: cloud rows,
// the cloud version and the stored mixtures.
#include "db/TextSplit.h"
#include "db/cDb.h"
#include "platform/store/MemoryStore.h"
#include "sim/MatterLookup.h"
#include "sim/cDomain.h"
#include "sim/cMatter.h"
#include "sim/cReaction.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using nlohmann::json;

// A world and its database over a store, as one run of the program makes them.
struct Start {
    explicit Start(LocalStore& store) : db(domain, store) {}
    cDomain domain;
    cDb db;
};

class DbStoresTest : public ::testing::Test {
  protected:
    MemoryStore store;
    std::unique_ptr<Start> run = std::make_unique<Start>(store);

    // The next run, over what a crash now would leave of the store.
    Start& restart() {
        run.reset();
        store = store.afterCrash();
        run = std::make_unique<Start>(store);
        return *run;
    }

    static std::vector<std::string> cells(const std::string& row) { return splitText(row, '~'); }
};

// A cloud NaCl with its own molar mass and name, and a new substance Qx.
const char* kCloudNaCl = "NaCl~NaCl~40~~2.2~~~~801~1413~58.5~36~~~~~16777215~1~~~~~2~~~~~~~~"
                         "Table salt";
const char* kQx = "Qx~Qx~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Quixium";
const char* kAgQx = "Ag_Qx~Ag_Qx~2_1~1_1~AgCl~2~0_1000~0.1~0.5~s~~~~~~";

TEST_F(DbStoresTest, AnEmptyStoreLeavesTheBuiltInTables) {
    cDomain domain;
    cDb builtIn(domain);
    EXPECT_EQ(run->db.SDb.size(), builtIn.SDb.size());
    EXPECT_EQ(run->db.RDb.size(), builtIn.RDb.size());
    EXPECT_EQ(run->db.MDbN, 0);
    EXPECT_TRUE(run->db.MDb.empty());
    EXPECT_FALSE(run->db.cCloudVersion);
    EXPECT_EQ(run->db.cLoad("NaCl", "isNew"), json());
}

TEST_F(DbStoresTest, CloudRowReplacesBuiltInRowNowAndAtEveryLaterStart) {
    ASSERT_TRUE(run->db.cAddReq(cells(kCloudNaCl)));
    for (int start = 0; start < 3; ++start) {
        const cDb& db = start == 0 ? run->db : restart().db;
        const Substance& nacl = db.SDb.at("NaCl");
        EXPECT_EQ(nacl.row.value("aname", ""), "Table salt") << "start " << start;
        EXPECT_DOUBLE_EQ(nacl.mm, 58.5);
        EXPECT_EQ(db.cLoad("NaCl", "isNew"), true);
        // The whole row is replaced: the built-in ds2 is gone.
        EXPECT_FALSE(nacl.row.contains("ds2"));
    }
}

TEST_F(DbStoresTest, CloudReactionOfCloudSubstanceReactsNowAndAfterRestart) {
    ASSERT_TRUE(run->db.cAddReq(cells(kQx)));
    ASSERT_TRUE(run->db.cAddReqR(cells(kAgQx)));
    auto reacts = [](Start& start) {
        auto silver = start.domain.cCreatMatter("Ag", 10, 25);
        auto qx = start.domain.cCreatMatter("Qx", 10, 25);
        ASSERT_TRUE(silver && qx);
        EXPECT_TRUE(cTry(start.db, *qx, silver.get()));
        EXPECT_EQ(start.db.iGetFml("Ag_Qx"), "2Ag + Qx = 2AgCl");
    };
    reacts(*run);
    reacts(restart());
}

TEST_F(DbStoresTest, RefusedRowsAreNeitherAddedNorKept) {
    // A molar mass of 0, and a reaction naming a substance that no row has.
    std::string zeroMass = kCloudNaCl;
    zeroMass.replace(zeroMass.find("58.5"), 4, "0");
    EXPECT_FALSE(run->db.cAddReq(cells(zeroMass)));
    EXPECT_FALSE(run->db.cAddReqR(cells(kAgQx)));
    EXPECT_DOUBLE_EQ(run->db.SDb.at("NaCl").mm, 58.44);
    EXPECT_FALSE(run->db.RDb.contains("Ag_Qx"));
    EXPECT_EQ(store.values(cDb::kCloudSubstanceStore), json::object());
    EXPECT_EQ(store.values(cDb::kCloudReactionStore), json::object());
}

TEST_F(DbStoresTest, VersionIsFlushedAndReadAtTheNextStart) {
    run->db.cSaveVersion("7");
    EXPECT_EQ(run->db.cCloudVersion, "7");
    EXPECT_EQ(restart().db.cCloudVersion, "7");
}

TEST_F(DbStoresTest, StoredMixturesLoadTheirMattersAndSkipUnknownKeys) {
    ASSERT_TRUE(run->db.cAddReq(cells(kQx)));
    store.set(
        cDb::kMixtureStore, "MDb",
        {{"Chem1",
          {{"nm", "Brine"},
           {"nm2", "Chem1"},
           {"id", 1},
           {"ctn", "Beaker250"},
           {"mix", {{"NaCl", 5, 25}, {"Gone", 1, 25}, {"H2O", 50, 20}}}}},
         {"Chem2", nullptr},
         {"Chem3", {{"nm", "Cloudy"}, {"nm2", "Chem3"}, {"id", 3}, {"mix", {{"Qx", 2, 30}}}}}});
    store.flush(cDb::kMixtureStore);

    const cDb& db = restart().db;
    EXPECT_EQ(db.MDbN, 2);
    ASSERT_EQ(db.MDb.size(), 2u);
    const StoredMixture& brine = db.MDb.at("Chem1");
    EXPECT_EQ(brine.nm, "Brine");
    EXPECT_EQ(brine.nm2, "Chem1");
    EXPECT_EQ(brine.id, 1);
    EXPECT_EQ(brine.ctn, "Beaker250");
    ASSERT_EQ(brine.mix.size(), 2u);
    EXPECT_EQ(brine.mix[0]->cName, "NaCl");
    EXPECT_DOUBLE_EQ(brine.mix[0]->cMass, 5);
    EXPECT_EQ(brine.mix[1]->cName, "H2O");
    EXPECT_DOUBLE_EQ(brine.mix[1]->cTemp, 20);
    EXPECT_FALSE(brine.mix[0]->cG);
    EXPECT_TRUE(run->domain.cCore.contains(brine.mix[0]->registryKey()));
    // A substance that only the cloud brought.
    ASSERT_EQ(db.MDb.at("Chem3").mix.size(), 1u);
    EXPECT_EQ(db.MDb.at("Chem3").mix[0]->cName, "Qx");
}

} // namespace

// A store edited or damaged by hand must not stop the app from starting.
TEST_F(DbStoresTest, DamagedStoredRowsArePassedOverAtStart) {
    store.set(cDb::kCloudSubstanceStore, "Qm", {{"nm", "Qm"}, {"mm", "heavy"}, {"h_c", 500}});
    store.set(cDb::kCloudSubstanceStore, "Qn", {{"nm", "Qn"}, {"mm", 0}, {"h_c", 500}});
    store.set(cDb::kCloudSubstanceStore, "NaCl",
              {{"nm", "NaCl"}, {"htmlnm", 7}, {"mm", 58.5}, {"h_c", 40}, {"ds1", "dense"}});
    store.set(cDb::kCloudReactionStore, "Ag_Qm", {{"nm", "Ag_Qm"}, {"cA", 5}});
    store.set(cDb::kCloudReactionStore, "Ag_Zq",
              {{"nm", "Ag_Zq"}, {"cA", {"Ag", "Zq"}}, {"cP", {"Ag"}}, {"Ag", 1}});
    store.flush(cDb::kCloudSubstanceStore);
    store.flush(cDb::kCloudReactionStore);
    Start& next = restart();
    EXPECT_FALSE(next.db.SDb.contains("Qm")) << "a molar mass that is no number";
    EXPECT_FALSE(next.db.SDb.contains("Qn")) << "a molar mass of 0";
    EXPECT_EQ(next.db.SDb.at("NaCl").mm, 58.5) << "a row with odd fields keeps what reads";
    EXPECT_EQ(next.db.SDb.at("NaCl").densityOf(1), 1.5);
    EXPECT_FALSE(next.db.RDb.contains("Ag_Qm"));
    EXPECT_FALSE(next.db.RDb.contains("Ag_Zq")) << "a reactant with no substance row";
    auto salt = next.domain.cCreatMatter("NaCl", 1, 25);
    ASSERT_TRUE(salt);
    EXPECT_EQ(salt->cRName, "NaCl") << "an unreadable display name falls back to the key";
}
