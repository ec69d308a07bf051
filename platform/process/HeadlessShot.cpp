/*
 * Draws a lab file by running the app headless with a prepared script and judging the result by
 * exit code and picture. Each drawing gets a scratch folder holding the data, settings, script and
 * log, and nothing is shared between drawings. The folder must outlive both the run and the
 * reading of the log, so it is a local of draw and goes when draw returns. Failures at any step
 * come back as text in the outcome.
 */
#include "platform/process/HeadlessShot.h"

#include "platform/process/ChildProcess.h"
#include "platform/process/ScratchFolder.h"

#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh data folder is a first start: the script lets the intro play, closes the welcome
// card and lets the bench settle and the opening message fade before the picture.
constexpr const char* kSettleScript = "wait 120\ntap @btnDone\nwait 200\n";

// Compares the eight signature bytes only. A missing or shorter file leaves zeros in the buffer
// and so does not match.
bool holdsPng(const fs::path& file) {
    std::string head(8, '\0');
    std::ifstream(file, std::ios::binary).read(head.data(), 8);
    return head == "\x89PNG\r\n\x1a\n";
}

// Skips blank lines; an absent or empty log gives an empty string.
std::string lastLineOf(const fs::path& log) {
    std::ifstream said(log);
    std::string line, last;
    while (std::getline(said, line))
        if (!line.empty()) last = line;
    return last;
}

// Whole seconds are shown as such: 90000 ms gives "90 s", 1500 ms gives "1500 ms".
std::string inWords(std::chrono::milliseconds limit) {
    if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
    return std::to_string(limit.count()) + " ms";
}

// A failed start and a time-out are tested first, because both leave the exit code at -1. Exit
// code 0 gets here only when no PNG was found.
std::string problemOf(const ChildExit& exit, const fs::path& app, std::chrono::milliseconds limit,
                      const fs::path& log) {
    if (!exit.started) return "cannot start " + app.string();
    if (exit.timedOut) return "the app took longer than the limit of " + inWords(limit);
    const std::string ended = exit.code == 0
                                  ? std::string("the app wrote no picture (exit code 0)")
                                  : "the app stopped with exit code " + std::to_string(exit.code);
    const std::string last = lastLineOf(log);
    return last.empty() ? ended : ended + ": " + last;
}

} // namespace

HeadlessShot::HeadlessShot(fs::path app, std::chrono::milliseconds limit)
    : app_(std::move(app)), limit_(limit) {}

ShotOutcome HeadlessShot::draw(const fs::path& lab, const fs::path& shot, const std::string& scale,
                               const DataSeed& seed) const {
    const ScratchFolder scratch(fs::temp_directory_path(), "corvane-shot");
    if (scratch.path().empty()) return {false, "cannot make a data folder for the app"};
    // Only named here, not created, so a seed must be ready for a folder that does not exist yet.
    const fs::path data = scratch.path() / "data";
    if (seed)
        if (std::string problem = seed(data); !problem.empty()) return {false, problem};
    const fs::path script = scratch.path() / "settle.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the app starts.
    if (!(std::ofstream(script) << kSettleScript)) return {false, "cannot write the app's script"};

    std::vector<std::string> arguments{app_.string(), "--headless", "--data-dir", data.string(),
                                       "--open",      lab.string(), "--script",   script.string(),
                                       "--shot",      shot.string()};
    if (!scale.empty()) arguments.insert(arguments.end(), {"--scale", scale});
    const fs::path log = scratch.path() / "app.log";
    // Pointing XDG_CONFIG_HOME into the scratch folder keeps the user's own settings out of the
    // run.
    const ChildExit exit = runChild(
        arguments, {"XDG_CONFIG_HOME=" + (scratch.path() / "config").string()}, log, limit_);
    if (exit.code == 0 && holdsPng(shot)) return {true, {}};
    return {false, problemOf(exit, app_, limit_, log)};
}
