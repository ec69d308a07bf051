#include "server/viewer/BenchPicture.h"

#include "labfile/LabFile.h"
#include "platform/process/ChildProcess.h"
#include "server/LabUpload.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder of its own under `parent`; empty when none can be made.
fs::path makeScratchFolder(const fs::path& parent) {
    std::string pattern = (parent / "drawing-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A fresh data folder starts with the welcome screen: the script lets the intro play, closes
// the welcome and lets the bench settle and the opening message fade before the picture.
constexpr const char* kSettleScript = "wait 120\ntap @btnDone\nwait 200\n";

bool isPng(const std::string& bytes) {
    return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

} // namespace

BenchPicture::BenchPicture(fs::path app, fs::path folder, std::chrono::milliseconds limit)
    : app_(std::move(app)), folder_(std::move(folder)), limit_(limit) {}

fs::path BenchPicture::keptFile(const std::string& id) const {
    return folder_ / (id + ".png");
}

std::optional<std::string> BenchPicture::png(const std::string& id, const std::string& labText) {
    if (!LabUpload::isLabId(id)) return std::nullopt;
    const fs::path kept = keptFile(id);
    if (auto bytes = readWhole(kept)) return bytes;

    const std::lock_guard lock(drawing_);
    // Another request may have drawn it while this one waited.
    if (auto bytes = readWhole(kept)) return bytes;
    if (!draw(labText, kept)) return std::nullopt;
    return readWhole(kept);
}

bool BenchPicture::draw(const std::string& labText, const fs::path& target) {
    std::error_code error;
    fs::create_directories(folder_, error);
    const fs::path scratch = makeScratchFolder(folder_);
    if (scratch.empty()) {
        lastProblem_ = "no scratch folder in " + folder_.string();
        return false;
    }
    const fs::path lab = scratch / (std::string("lab") + LabFile::kSuffix);
    const fs::path script = scratch / "settle.txt";
    const fs::path shot = scratch / "shot.png";
    bool drawn = false;
    std::ofstream(script) << kSettleScript;
    if (std::string problem; !LabFile::write(lab, labText, problem)) {
        lastProblem_ = problem;
    } else {
        // The renderer gets a settings folder of its own, so that it asks no online service.
        const ChildExit exit = runChild(
            {app_.string(), "--headless", "--open", lab.string(), "--script", script.string(),
             "--shot", shot.string(), "--data-dir", (scratch / "data").string()},
            {"XDG_CONFIG_HOME=" + (scratch / "config").string()}, scratch / "log.txt", limit_);
        const auto bytes = readWhole(shot);
        drawn = exit.code == 0 && bytes && isPng(*bytes);
        if (drawn) {
            // Kept whole or not at all.
            fs::rename(shot, target, error);
            drawn = !error;
        }
        lastProblem_ = drawn           ? ""
                       : !exit.started ? "cannot start " + app_.string()
                       : exit.timedOut ? "drawing took longer than the limit"
                       : error         ? "cannot keep the picture: " + error.message()
                               : "drawing failed with exit code " + std::to_string(exit.code);
    }
    fs::remove_all(scratch, error);
    return drawn;
}
