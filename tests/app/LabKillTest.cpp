// Killing the app at any moment of an autosave leaves a complete lab for the next start.
#include "app/AppRoot.h"
#include "labfile/LabText.h"
#include "platform/process/ChildProcess.h"
#include "platform/store/SqliteStore.h"
#include "tests/fixtures/FileText.h"

#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kKills = 100;
constexpr const char* kStoring = "storing the lab ";
constexpr const char* kPassedOver = "passed over in the lab";
// A beaker of water, a stand and a lit lamp; the script drags the beaker to and fro, so
// that every autosave writes another lab.
constexpr const char* kFirstLab = "id1_400_600_iDevice_Beaker1_cDevice_false_H2O~80~25~1^_Beaker1*"
                                  "id2_650_620_iStructure_SteelStand_cStructure_Steel stand1*"
                                  "id3_800_640_iHeater1_Heater_cHeater_true_Alcohol lamp1*"
                                  "$$0$25$1$1$1";

// Every lab text the app logged as it stored it.
void collectStored(const std::string& log, std::set<std::string>& stored) {
    for (size_t at = log.find(kStoring); at != std::string::npos; at = log.find(kStoring, at)) {
        at += std::string(kStoring).size();
        const size_t end = log.find('\n', at);
        if (end == std::string::npos) break; // cut off by the kill, so never stored
        stored.insert(log.substr(at, end - at));
    }
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One data folder the app is started on again and again, and killed each time.
class KillChain {
  public:
    KillChain(std::filesystem::path folder, unsigned seed)
        : folder_(std::move(folder)), data_(folder_ / "data"), random_(seed) {
        std::filesystem::create_directories(data_);
        SqliteStore store(SqliteStore::fileIn(data_));
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        store.set(AppRoot::kLabStore, "main", kFirstLab);
        store.set(AppRoot::kLabStore, "Num", 4);
        EXPECT_TRUE(store.flushTogether({AppRoot::kWelcomeStore, AppRoot::kLabStore}));
        stored_.insert(kFirstLab);
    }

    // Starts and kills the app `kills` times, checking the store after each kill and each
    // start's load; stops at the first failure.
    void run(int kills) {
        for (int kill = 0; kill < kills && !::testing::Test::HasFailure(); ++kill) {
            SCOPED_TRACE(folder_.filename().string() + ", kill " + std::to_string(kill));
            killOnce();
        }
    }
    size_t labsSeen() const { return stored_.size(); }

  private:
    // Drags the beaker to random places, so that every run stores labs of its own.
    std::string dragToAndFro() {
        std::string script = "wait " + std::to_string(AppRoot::kIntroFrames + 2) + "\n";
        std::uniform_int_distribution<int> x(250, 750);
        for (int i = 0; i < 200; ++i)
            script += "drag @id1 " + std::to_string(x(random_)) + " 600 7\n";
        return script;
    }

    // Whether the app stored a lab within the time, without ending first.
    static bool awaitStoring(int app, const std::filesystem::path& log) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (countOf(fileText(log), kStoring) < 1) {
            if (std::chrono::steady_clock::now() >= deadline || !childRunning(app)) return false;
            std::this_thread::sleep_for(200us);
        }
        return true;
    }

    void killOnce() {
        const auto errors = folder_ / "errors";
        std::ofstream(folder_ / "drag.txt") << dragToAndFro();
        const int app = startChild({CORVANE_APP, "--headless", "--data-dir", data_.string(),
                                    "--script", (folder_ / "drag.txt").string()},
                                   {}, folder_ / "output", {}, errors);
        ASSERT_GT(app, 0);
        // Mostly within a few milliseconds after an autosave began, else at any moment of
        // the run, the start and its load included.
        const bool anyMoment = std::uniform_int_distribution<int>(0, 3)(random_) == 0;
        bool stored = true;
        if (anyMoment) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random_)));
        } else {
            stored = awaitStoring(app, errors);
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random_)));
        }
        waitChild(app, 0ms); // kills it where it stands
        ASSERT_TRUE(stored) << fileText(errors);

        const std::string log = fileText(errors);
        EXPECT_EQ(log.find(kPassedOver), std::string::npos) << log;
        collectStored(log, stored_);
        const std::string lab = storedLab();
        EXPECT_TRUE(stored_.contains(lab)) << lab;
        EXPECT_EQ(LabTextFormat::read(lab).passedOver, std::vector<std::string>{}) << lab;
    }

    // The lab in the store now; fails when the store is no longer readable as ours.
    std::string storedLab() const {
        std::ostringstream messages;
        SqliteStore store(SqliteStore::fileIn(data_), messages);
        EXPECT_EQ(messages.str(), "");
        const auto main = store.values(AppRoot::kLabStore).value("main", nlohmann::json());
        EXPECT_TRUE(main.is_string()) << main;
        return main.is_string() ? main.get<std::string>() : std::string();
    }

    const std::filesystem::path folder_, data_;
    std::mt19937 random_;
    std::set<std::string> stored_; // every lab text the app stored, and the first one
};

// Chains of kills side by side, to keep the test short.
TEST(LabKillTest, AKillDuringAnAutosaveLeavesTheLabBeforeOrAfter) {
    constexpr int kChains = 4;
    const unsigned seed = std::random_device{}();
    std::cout << "kill test seed " << seed << std::endl;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    ::setenv("QT_LOGGING_RULES", "corvane.lab.info=true", 1);
    const auto folder = std::filesystem::path(::testing::TempDir()) /
                        ("corvane-kill-" + std::to_string(::getpid()));
    std::vector<std::unique_ptr<KillChain>> chains;
    chains.reserve(kChains);
    for (int c = 0; c < kChains; ++c)
        chains.push_back(std::make_unique<KillChain>(folder / ("chain" + std::to_string(c)),
                                                     seed + static_cast<unsigned>(c)));
    std::vector<std::thread> runs;
    runs.reserve(kChains);
    for (auto& chain : chains)
        runs.emplace_back([&chain] { chain->run((kKills + kChains - 1) / kChains); });
    for (auto& run : runs) run.join();
    for (const auto& chain : chains) EXPECT_GT(chain->labsSeen(), 2u) << "the labs written differ";
    std::filesystem::remove_all(folder);
}

} // namespace
