// What the app's own costs are: one frame of drawing (the desk, the panel and a bench of
// tinted, blurred art), looking for changes on it, and starting the sound (synthesis runs aside, so this is short).
#include "platform/gui/DamageTracker.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "platform/sound/SynthSoundPlayer.h"

#include <QGuiApplication>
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
