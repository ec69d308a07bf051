// How long the steps of a big cloud update take: reading and checking its rows and handing
// them to the store (both spread over slices of about cCloudLab::kSliceBudget), putting them
// in the tables, and the last slice that writes them in one go. Also a start with many
// cloud rows in the store.
#include "db/CloudAnswer.h"
#include "db/CloudRowBatch.h"
#include "db/cDb.h"
#include "platform/store/SqliteStore.h"
#include "sim/cDomain.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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

CloudUpdate keysOf(const CloudRowBatch& rows) {
    CloudUpdate keys;
    for (const auto& s : rows.substances) keys.substances.push_back(s.row.at("nm"));
    for (const auto& r : rows.reactions) keys.reactions.push_back(r.key);
    return keys;
}

fs::path freshFolder() {
    static int runs = 0;
    const fs::path folder = fs::temp_directory_path() /
                            ("corvane-bench-" + std::to_string(getpid()) + "-" +
                             std::to_string(++runs));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void ReadAndCheckRows(benchmark::State& state) {
    const CloudAnswer answer = CloudAnswer::read(bigAnswer(static_cast<int>(state.range(0))));
    cDomain domain;
    cDb db(domain);
    for (auto _ : state) {
        CloudRowBatch rows(answer, db);
        rows.readAll();
        benchmark::DoNotOptimize(rows.substances.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(ReadAndCheckRows)->Arg(2500)->Unit(benchmark::kMillisecond);

// The last slice: one write of every row handed to the store, and the version.
void WriteRowsToTheStore(benchmark::State& state) {
    const CloudAnswer answer = CloudAnswer::read(bigAnswer(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder();
        std::ostringstream quiet;
        {
            SqliteStore store(SqliteStore::fileIn(folder), quiet);
            cDomain domain;
            cDb db(domain, store, quiet);
            CloudRowBatch rows(answer, db);
            rows.readAll();
            const CloudUpdate keys = keysOf(rows);
            db.cPutUpdate(rows);
            size_t next = 0;
            db.cKeepUpdateRows(keys, next, std::chrono::hours(1));
            state.ResumeTiming();
            benchmark::DoNotOptimize(db.cKeepUpdate(answer.version));
            state.PauseTiming();
        }
        fs::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(WriteRowsToTheStore)->Arg(2500)->Unit(benchmark::kMillisecond);

// Handing every row to the store (spread over slices in the app).
void HandRowsToTheStore(benchmark::State& state) {
    const CloudAnswer answer = CloudAnswer::read(bigAnswer(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder();
        std::ostringstream quiet;
        {
            SqliteStore store(SqliteStore::fileIn(folder), quiet);
            cDomain domain;
            cDb db(domain, store, quiet);
            CloudRowBatch rows(answer, db);
            rows.readAll();
            const CloudUpdate keys = keysOf(rows);
            db.cPutUpdate(rows);
            size_t next = 0;
            state.ResumeTiming();
            db.cKeepUpdateRows(keys, next, std::chrono::hours(1));
            state.PauseTiming();
        }
        fs::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(HandRowsToTheStore)->Arg(2500)->Unit(benchmark::kMillisecond);

// The tables and the index alone.
void PutRowsInTheTables(benchmark::State& state) {
    const CloudAnswer answer = CloudAnswer::read(bigAnswer(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        {
            cDomain domain;
            cDb db(domain);
            CloudRowBatch rows(answer, db);
            rows.readAll();
            state.ResumeTiming();
            db.cPutUpdate(rows);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(PutRowsInTheTables)->Arg(2500)->Unit(benchmark::kMillisecond);

// A start over a store that holds many cloud rows.
void StartWithCloudRows(benchmark::State& state) {
    const fs::path folder = freshFolder();
    std::ostringstream quiet;
    {
        SqliteStore store(SqliteStore::fileIn(folder), quiet);
        cDomain domain;
        cDb db(domain, store, quiet);
        const CloudAnswer answer = CloudAnswer::read(bigAnswer(static_cast<int>(state.range(0))));
        CloudRowBatch rows(answer, db);
        rows.readAll();
        const CloudUpdate keys = keysOf(rows);
        db.cPutUpdate(rows);
        size_t next = 0;
        db.cKeepUpdateRows(keys, next, std::chrono::hours(1));
        db.cKeepUpdate(answer.version);
    }
    for (auto _ : state) {
        SqliteStore store(SqliteStore::fileIn(folder), quiet);
        cDomain domain;
        cDb db(domain, store, quiet);
        benchmark::DoNotOptimize(db.SDb.size());
    }
    fs::remove_all(folder);
}
BENCHMARK(StartWithCloudRows)->Arg(2500)->Unit(benchmark::kMillisecond);

} // namespace
