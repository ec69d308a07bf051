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

} // namespace
