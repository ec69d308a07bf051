// How many world steps per second a busy bench costs.
#include "db/Atmospheres.h"
#include "db/cDb.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Twenty containers of about a dozen matters each under basic air: solids, liquids,
// solutions and gases; four with zinc dissolving in acid, four heated, two stirred, and one
// linked pair.
class BusyBench {
  public:
    BusyBench() {
        const auto air = *atmospherePreset(3);
        domain_.sAtmN = air.number;
        domain_.sAtm = air.gases;
        domain_.sAtmPct = air.fractions;
        for (int i = 0; i < 20; ++i) devices_.push_back(makeContainer(i));
        devices_[18]->cLink(devices_[19]);
        devices_[19]->cLink(devices_[18]);
        devices_[18]->cLid = devices_[19]->cLid = true;
        devices_[4]->cMix(true);
        devices_[5]->cMix(true);
        for (int i = 0; i < 200; ++i) step(); // let the contents settle into their layers
    }

    void step() {
        for (int i = 8; i < 12; ++i) devices_[i]->cHeat(80);
        domain_.cExist();
    }

    size_t matterCount() const {
        size_t n = 0;
        for (const auto& d : devices_) n += d->cMt->cG().size();
        return n;
    }

  private:
    std::shared_ptr<cDevice> makeContainer(int i) {
        const std::string n = std::to_string(i);
        auto contents = domain_.cCreateGroup("g" + n);
        auto device = domain_.cCreateDevice("d" + n, contents, "Beaker1");
        add(*contents, "H2O", 80);
        add(*contents, "NaCl", 5);
        add(*contents, "CuSO4", 3);
        add(*contents, "Fe", 4);
        add(*contents, "S", 2);
        const bool reacting = i < 4 || i == 18;
        if (reacting) {
            add(*contents, "HCl", 8, 4); // dissolved straight into the water
            add(*contents, "Zn", 30);
        }
        return device;
    }

    void add(cGroup& contents, const std::string& key, double grams, int position = 1) {
        contents.cAddSub(domain_.cCreatMatter(key, grams, 25), position);
    }

    cDomain domain_;
    cDb db_{domain_};
    std::vector<std::shared_ptr<cDevice>> devices_;
};

void BM_BusyWorldStep(benchmark::State& state) {
    BusyBench bench;
    for (auto _ : state) bench.step();
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["matters"] = static_cast<double>(bench.matterCount());
}
BENCHMARK(BM_BusyWorldStep);

// One lidded flask holding 0.5 g each of some substances of the table, water first and then
// every other one, over a heater or left at rest, stepped 2000 times before it is measured.
class FullFlask {
  public:
    FullFlask(size_t substances, bool heated) : heated_(heated) {
        auto contents = domain_.cCreateGroup("g");
        flask_ = domain_.cCreateDevice("d", contents, "Boiler");
        flask_->cLid = true;
        std::vector<std::string> keys{"H2O"};
        bool take = true;
        for (const auto& [key, row] : db_.SDb) {
            if (row.isMixture || key == "H2O" || keys.size() == substances) continue;
            if (take) keys.push_back(key);
            take = !take;
        }
        for (const auto& key : keys) contents->cAddSub(domain_.cCreatMatter(key, 0.5, 25), 1);
        for (int i = 0; i < 2000; ++i) step();
    }

    void step() {
        if (heated_) flask_->cHeat(200);
        domain_.cExist();
    }

    size_t matterCount() const { return flask_->cMt->cG().size(); }

  private:
    bool heated_;
    cDomain domain_;
    cDb db_{domain_};
    std::shared_ptr<cDevice> flask_;
};

void stepFlask(benchmark::State& state, bool heated) {
    FullFlask flask(static_cast<size_t>(state.range(0)), heated);
    for (auto _ : state) flask.step();
    const auto matters = static_cast<double>(flask.matterCount());
    state.counters["matters"] = matters;
    // The step's cost shared among the records it steps, in seconds.
    state.counters["per_matter"] = benchmark::Counter(
        matters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Goal: the step of the 50-substance flask costs at most 5 times that of the 5-substance one.
void BM_FullFlaskStep(benchmark::State& state) {
    stepFlask(state, true);
}
BENCHMARK(BM_FullFlaskStep)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same flasks with the heater off: what contents at rest cost.
void BM_RestingFlaskStep(benchmark::State& state) {
    stepFlask(state, false);
}
BENCHMARK(BM_RestingFlaskStep)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
