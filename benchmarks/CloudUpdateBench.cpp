// How long the steps of a big cloud update take: reading and checking its rows and handing
// them to the store (both spread over slices of about cCloudLab::kSliceBudget in the app),
// putting them in the tables, the write of them all in one go, and how long that write holds
// up the frame loop. Also a start with many cloud rows in the store.
#include "db/CloudAnswer.h"
#include "db/CloudRowBatch.h"
#include "db/cDb.h"
#include "platform/store/SqliteStore.h"
#include "sim/cDomain.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPairs = 2500; // substances, each with a reaction: 5,000 rows, the most allowed

// An answer of n new substances and a reaction of silver with each.
std::string bigAnswer(int n) {
    std::string substances, reactions;
    for (int k = 0; k < n; ++k) {
        const std::string key = "Q" + std::to_string(k);
        substances += key + "~" + key + "~500~~3~~~~100~900~80~0~~~~~255~1~~~~~2~~~~~~~~Q*";
        reactions += "Ag_" + key + "~Ag_" + key + "~1_1~1_2~AgCl~1~0_100~0.1~0.1~s~~~~~~*";
    }
    return "A|9|" + std::to_string(2 * n) + "|" + substances + "|" + reactions;
}

const CloudAnswer& answer() {
    static const CloudAnswer read = CloudAnswer::read(bigAnswer(kPairs));
    return read;
}

// A fresh data folder with its store and database, and the answer's rows read and checked.
struct Update {
    Update()
        : folder(freshFolder()), store(SqliteStore::fileIn(folder), quiet),
          db(domain, store, quiet), rows(answer(), db) {
        rows.readAll();
        for (const auto& s : rows.substances) keys.substances.push_back(s.row.at("nm"));
        for (const auto& r : rows.reactions) keys.reactions.push_back(r.key);
    }
    ~Update() { fs::remove_all(folder); }

    bool hand() {
        size_t next = 0;
        return db.cKeepUpdateRows(keys, next, std::chrono::hours(1));
    }

    static fs::path freshFolder() {
        static int made = 0;
        fs::path folder = fs::temp_directory_path() / ("corvane-bench-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(++made));
        fs::create_directories(folder);
        return folder;
    }

    fs::path folder;
    std::ostringstream quiet;
    SqliteStore store;
    cDomain domain;
    cDb db;
    CloudRowBatch rows;
    CloudUpdate keys;
};

// Runs `step` on a fresh update after `before`, timing the step alone.
template <typename Before, typename Step>
void timeStep(benchmark::State& state, Before&& before, Step&& step) {
    for (auto _ : state) {
        state.PauseTiming();
        auto update = std::make_unique<Update>();
        before(*update);
        state.ResumeTiming();
        benchmark::DoNotOptimize(step(*update));
        state.PauseTiming();
        update.reset();
        state.ResumeTiming();
    }
}

void ReadAndCheckRows(benchmark::State& state) {
    cDomain domain;
    cDb db(domain);
    for (auto _ : state) {
        CloudRowBatch rows(answer(), db);
        rows.readAll();
        benchmark::DoNotOptimize(rows.substances.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * kPairs);
}
BENCHMARK(ReadAndCheckRows)->Unit(benchmark::kMillisecond);

void PutRowsInTheTables(benchmark::State& state) {
    timeStep(
        state, [](Update&) {},
        [](Update& u) {
            u.db.cPutUpdate(u.rows);
            return u.db.SDb.size();
        });
}
BENCHMARK(PutRowsInTheTables)->Unit(benchmark::kMillisecond);

void HandRowsToTheStore(benchmark::State& state) {
    timeStep(
        state, [](Update& u) { u.db.cPutUpdate(u.rows); }, [](Update& u) { return u.hand(); });
}
BENCHMARK(HandRowsToTheStore)->Unit(benchmark::kMillisecond);

// One write of every row handed to the store, and the version, from start to end.
void WriteRowsToTheStore(benchmark::State& state) {
    timeStep(
        state,
        [](Update& u) {
            u.db.cPutUpdate(u.rows);
            u.hand();
        },
        [](Update& u) {
            u.db.cKeepUpdate(answer().version, {});
            return u.db.cFinishWrites(true);
        });
}
BENCHMARK(WriteRowsToTheStore)->Unit(benchmark::kMillisecond);

// The longest the frame loop is held by the last step: the slice that starts the write plus
// the longest of the slices that look in on it once a frame until it is done.
void FrameHeldByTheWrite(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration held{}; // the longest of all iterations
    for (auto _ : state) {
        Update update;
        update.db.cPutUpdate(update.rows);
        update.hand();
        const auto start = Clock::now();
        update.db.cKeepUpdate(answer().version, {});
        const Clock::duration started = Clock::now() - start;
        Clock::duration longestLook{};
        for (bool going = true; going;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto look = Clock::now();
            going = update.db.cFinishWrites(false);
            longestLook = std::max(longestLook, Clock::now() - look);
        }
        state.SetIterationTime(std::chrono::duration<double>(started + longestLook).count());
        held = std::max(held, started + longestLook);
    }
    state.counters["longest_us"] = std::chrono::duration<double, std::micro>(held).count();
}
BENCHMARK(FrameHeldByTheWrite)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

// A start over a store that holds many cloud rows.
void StartWithCloudRows(benchmark::State& state) {
    Update update;
    update.db.cPutUpdate(update.rows);
    update.hand();
    update.db.cKeepUpdate(answer().version, {});
    update.db.cFinishWrites(true);
    for (auto _ : state) {
        SqliteStore store(SqliteStore::fileIn(update.folder), update.quiet);
        cDomain domain;
        cDb db(domain, store, update.quiet);
        benchmark::DoNotOptimize(db.SDb.size());
    }
}
BENCHMARK(StartWithCloudRows)->Unit(benchmark::kMillisecond);

} // namespace
