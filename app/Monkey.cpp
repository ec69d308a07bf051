/*
 * Drives a stage with random taps, drags, keys, text and tilts, and looks for a bad state or a
 * growing heap. run repeats act; the actions pass time through frame, which steps the app and
 * calls check once in kCheckEvery frames. The first problem is kept in failure_, which stops the
 * stepping and ends run. Choices come from one seeded generator, so a seed repeats a run as long
 * as the app answers the same way.
 */
#include "app/Monkey.h"

#include "app/InputScript.h"
#include "platform/gui/Stage.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>

// The sanitizer's own count of the heap in use, when the program runs under one.
extern "C" std::size_t
__sanitizer_get_current_allocated_bytes() // NOLINT(bugprone-reserved-identifier)
    __attribute__((weak));

namespace {

const char* const kKeys[] = {"Enter", "Backspace", "Escape", "Left", "Right", "Up", "Down"};

} // namespace

Monkey::Monkey(Stage& stage, Hooks hooks, unsigned seed, std::size_t heapBound)
    : stage_(stage), hooks_(std::move(hooks)), random_(seed), heapBound_(heapBound) {}

std::size_t Monkey::heapInUse() {
    // The symbol is weak, so its address is null when no sanitizer is linked in; then glibc's
    // figures are used, heap blocks in use plus memory-mapped ones.
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::string Monkey::problemIn(const nlohmann::json& state, const std::string& path) {
    if (state.is_number_float() && !std::isfinite(state.get<double>()))
        return path + " is not finite";
    // Matches the key "mass" at any depth, as in a path ending in "bench[2].mass".
    if (path.ends_with(".mass") && state.is_number() && state.get<double>() < 0)
        return path + " is " + state.dump();
    if (state.is_object()) {
        for (const auto& [key, value] : state.items())
            if (auto problem = problemIn(value, path + "." + key); !problem.empty()) return problem;
    } else if (state.is_array()) {
        for (std::size_t i = 0; i < state.size(); ++i)
            if (auto problem = problemIn(state[i], path + "[" + std::to_string(i) + "]");
                !problem.empty())
                return problem;
    }
    return {};
}

// `frames` is compared with the count since construction, not since this call, and the action
// under way may run past it.
std::string Monkey::run(long frames) {
    while (frames_ < frames && failure_.empty()) act();
    return failure_;
}

QPointF Monkey::anywhere() {
    std::uniform_real_distribution<double> across(0, Stage::kWidth), down(0, Stage::kHeight);
    return {across(random_), down(random_)};
}

void Monkey::frame() {
    if (!failure_.empty()) return;
    hooks_.step();
    if (++frames_ % kCheckEvery == 0) failure_ = check();
}

// `path` must not be empty. A single point is a tap, and gets one frame between press and release.
void Monkey::stroke(int finger, const std::vector<QPointF>& path) {
    stage_.touchBegin(finger, path.front());
    if (path.size() == 1) frame();
    for (std::size_t i = 1; i < path.size(); ++i) {
        stage_.touchMove(finger, path[i]);
        frame();
    }
    stage_.touchEnd(finger, path.back());
}

// Gives moves + 1 points, `from` included: 0 to 100 in 4 moves is 0, 25, 50, 75, 100.
std::vector<QPointF> Monkey::line(QPointF from, QPointF to, int moves) {
    std::vector<QPointF> path{from};
    for (int i = 1; i <= moves; ++i) path.push_back(from + (to - from) * (double(i) / moves));
    return path;
}

std::optional<QPointF> Monkey::anyView() {
    const nlohmann::json bench = hooks_.state().value("bench", nlohmann::json::array());
    if (bench.empty()) return std::nullopt;
    const auto& view = bench[random_() % bench.size()];
    return QPointF(view.value("x", 0.0), view.value("y", 0.0));
}

void Monkey::fromStrip() {
    if (const auto button = InputScript::resolve(stage_, random_() % 2 ? "btnEquip" : "btnSub")) {
        stroke(0, {*button});
        for (int i = 0; i < 30; ++i) frame();
    }
    std::uniform_real_distribution<double> across(60, 960), band(80, 160), bench(300, 700);
    const QPointF from(across(random_), band(random_));
    const QPointF to = anyView().value_or(QPointF(across(random_), bench(random_)));
    // Pulls down 45 units in three moves before heading for the target. line starts with
    // path.back() again, so the stroke has 15 points and takes 14 frames.
    std::vector<QPointF> path{from, from + QPointF(0, 12), from + QPointF(0, 30),
                              from + QPointF(0, 45)};
    for (const QPointF& p : line(path.back(), to, 10)) path.push_back(p);
    stroke(0, path);
}

void Monkey::clearBench() {
    // check sets the flag again at its next turn if the bench is still crowded.
    crowded_ = false;
    for (const char* button : {"pRefresh", "btnReset"}) {
        if (const auto at = InputScript::resolve(stage_, button)) stroke(0, {*at});
        for (int i = 0; i < 30; ++i) frame();
    }
}

void Monkey::act() {
    if (crowded_) clearBench();
    std::uniform_int_distribution<int> pick(0, 99), count(1, 30);
    // Shares out of 100: tap 35, drag 20, strip 7, view to view 5, key 8, letter 5, tilt 8, idle
    // 12.
    const int what = pick(random_);
    if (what < 35) {
        stroke(0, {anywhere()});
    } else if (what < 55) { // a drag, sometimes with a second finger
        const int finger = pick(random_) < 20 ? 1 + pick(random_) % 4 : 0;
        stroke(finger, line(anywhere(), anywhere(), count(random_)));
    } else if (what < 62) {
        fromStrip();
    } else if (what < 67) { // from one view on the bench to another
        const auto from = anyView(), to = anyView();
        if (from && to) stroke(0, line(*from, *to, count(random_)));
    } else if (what < 75) {
        stage_.key(kKeys[pick(random_) % std::size(kKeys)]);
    } else if (what < 80) {
        stage_.typeText(QString(QChar('a' + pick(random_) % 26)));
    } else if (what < 88) {
        std::uniform_real_distribution<double> g(-1.5, 1.5);
        hooks_.tilt(g(random_), g(random_));
    } else {
        for (int i = count(random_); i > 0; --i) frame();
    }
    // Keys, text and tilts pass no time themselves, so this frame is what lets run reach its
    // count.
    frame();
}

std::string Monkey::check() {
    const std::string at = "frame " + std::to_string(frames_) + ": ";
    const nlohmann::json state = hooks_.state();
    if (const std::string problem = problemIn(state); !problem.empty()) return at + problem;
    const auto bench = state.value("bench", nlohmann::json::array());
    // Set before the early return below, so a crowded bench is cleared during the settling frames
    // too.
    crowded_ = std::count_if(bench.begin(), bench.end(), [](const nlohmann::json& view) {
                   return view.value("alive", false);
               }) > static_cast<long>(kCrowdedBench);
    if (frames_ < kSettleFrames) return {};
    const std::size_t inUse = heapInUse();
    // The first check after settling sets the baseline that later growth is measured from.
    if (heapStart_ == 0) heapStart_ = inUse;
    if (inUse > heapStart_ + heapBound_)
        return at + "the heap grew from " + std::to_string(heapStart_ / 1024) + " KiB to " +
               std::to_string(inUse / 1024) + " KiB";
    return {};
}
