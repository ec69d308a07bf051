// What the app's own costs are: one frame of drawing (the desk, the panel and a bench of
// tinted, blurred art), looking for changes on it, a frame of a busy bench of containers
// all in (bench step, world step and drawing, whole or only what changed), and starting the
// sound (synthesis runs aside, so this is short).
#include "bench/iDevice.h"
#include "bench/iLab.h"
#include "db/cDb.h"
#include "platform/gui/DamageTracker.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "platform/sound/SilentSoundPlayer.h"
#include "platform/sound/SynthSoundPlayer.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"
#include "tests/fixtures/PanelStub.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<Stage> busyStage() {
    auto stage = std::make_shared<Stage>();
    auto desk = std::make_shared<ArtObject>("desk", "desk", "deskLook1");
    desk->x = 512;
    desk->y = 384;
    stage->addChild(desk);
    // Twenty pieces at their depths: darker and blurred toward the back, as the bench draws them.
    for (int i = 0; i < 20; ++i) {
        auto piece = std::make_shared<ArtObject>("piece", "panel", i % 2 ? "btnEquip" : "btnSub");
        piece->x = 80 + (i % 10) * 95;
        piece->y = 320 + (i / 10) * 250;
        const double depth = i < 10 ? 0.8 : 1;
        piece->tint = {depth, depth, depth};
        piece->blur = i < 10 ? 2 : 0;
        stage->addChild(piece);
    }
    for (const char* button : {"pMenu", "pLabel", "pRefresh"}) {
        auto b = std::make_shared<ArtObject>(button, "panel", button);
        b->x = 900;
        b->y = 46;
        stage->addChild(b);
    }
    return stage;
}

void BM_RenderBusyStage(benchmark::State& state) {
    auto stage = busyStage();
    for (auto _ : state) benchmark::DoNotOptimize(Renderer::picture(*stage));
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBusyStage)->Unit(benchmark::kMillisecond);

// Looking for what changed on a still busy stage: what every tick of the window costs when
// nothing moves.
void BM_FindChangesOnAStillStage(benchmark::State& state) {
    auto stage = busyStage();
    DamageTracker tracker;
    tracker.changes(*stage);
    for (auto _ : state) benchmark::DoNotOptimize(tracker.changes(*stage));
}
BENCHMARK(BM_FindChangesOnAStillStage)->Unit(benchmark::kMicrosecond);

// Twenty containers with 8 to 12 records each, labels on, four burning and two pouring.
struct BusyBench {
    cDomain world;
    cDb db{world};
    SilentSoundPlayer sound;
    LabelPanel panel{true}; // labels shown
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<iLab> lab = std::make_shared<iLab>(world, db, sound);
    std::vector<iDevice*> all, burning, pouring;

    BusyBench() {
        world.sAtm = {"N2", "O2", "CO2"};
        world.sAtmPct = {0.78, 0.21, 0.01};
        stage->addChild(lab);
        lab->iPans = &panel;
        const std::vector<std::string> types{"Beaker1", "Awl", "Boiler", "GasBottle", "Beaker2"};
        const std::vector<std::pair<std::string, double>> contents{
            {"H2O", 90}, {"NaCl", 8}, {"CuSO4", 6}, {"Fe", 5},   {"Cu", 4},
            {"S", 3},    {"C", 2},    {"Zn", 3},    {"KMnO4", 2}};
        for (int i = 0; i < 20; ++i) {
            const std::string n = std::to_string(i);
            auto group = world.cCreateGroup("g" + n);
            auto model = world.cCreate("d" + n, "cDevice", group,
                                       types[static_cast<size_t>(i) % types.size()]);
            auto* v = static_cast<iDevice*>(lab->iCreate("id" + n, "iDevice", model));
            v->x = 70 + (i % 10) * 95;
            v->y = 420 + (i / 10) * 220;
            v->iSetDown();
            for (size_t k = 0; k < contents.size() - (i % 3); ++k)
                group->cAddSub(world.cCreatMatter(contents[k].first, contents[k].second, 25), 1);
            all.push_back(v);
        }
        for (int i = 0; i < 4; ++i) burning.push_back(all[static_cast<size_t>(i) * 3]);
        for (int i = 0; i < 40; ++i) frame();
        for (int i : {8, 18}) {
            iDevice& pourer = *all[static_cast<size_t>(i)];
            pourer.leakToObj = all[static_cast<size_t>(i) + 1];
            pourer.iMoveTo(*all[static_cast<size_t>(i) + 1]);
            pouring.push_back(&pourer);
        }
        for (int i = 0; i < 30; ++i) frame();
        for (iDevice* p : pouring) p->iDragPour({0, QPointF(0, -1000), nullptr});
    }

    void frame() {
        for (iDevice* v : burning)
            for (const auto& m : v->device->cMt->cStack)
                if (m->cName == "S" && m->cState == 1) {
                    m->cIsIgn = true;
                    m->cIgnCol = 0xFF9A3C;
                }
        for (iDevice* p : pouring)
            if (const cMatter* w = p->device->cMt->cGetWater(); !w || w->cMass < 40)
                p->device->cMt->cAddSub(world.cCreatMatter("H2O", 60, 25), 1);
        stage->tick();
        lab->iProg();
        world.cExist();
    }
};

void BM_BusyBenchFrame(benchmark::State& state) {
    BusyBench bench;
    for (auto _ : state) {
        bench.frame();
        benchmark::DoNotOptimize(Renderer::picture(*bench.stage));
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyBenchFrame)->Unit(benchmark::kMillisecond);

// The same busy bench as a window shows it: only what changed since the last frame is drawn
// again, into a picture kept from frame to frame.
void BM_BusyBenchWindowFrame(benchmark::State& state) {
    BusyBench bench;
    QImage kept(static_cast<int>(Stage::kWidth), static_cast<int>(Stage::kHeight),
                QImage::Format_ARGB32_Premultiplied);
    DamageTracker tracker;
    double redrawn = 0; // pixels
    const auto draw = [&] {
        const QRegion changed =
            DamageTracker::region(tracker.changes(*bench.stage), QTransform(), kept.rect());
        QPainter p(&kept);
        Renderer::paintRegion(p, *bench.stage, changed, QTransform());
        for (const QRect& r : changed) redrawn += r.width() * r.height();
    };
    draw();
    redrawn = 0;
    for (auto _ : state) {
        bench.frame();
        draw();
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["redrawn_share"] =
        redrawn / (static_cast<double>(state.iterations()) * kept.width() * kept.height());
}
BENCHMARK(BM_BusyBenchWindowFrame)->Unit(benchmark::kMillisecond);

void BM_StartSound(benchmark::State& state) {
    for (auto _ : state) {
        const SynthSoundPlayer player(false);
        benchmark::DoNotOptimize(&player);
    }
}
BENCHMARK(BM_StartSound)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
