#include "server/viewer/BenchPicture.h"

#include "labfile/LabFile.h"
#include "labfile/LabText.h"
#include "platform/process/ScratchFolder.h"
#include "server/LabUpload.h"
#include "server/viewer/PublishedRows.h"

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

// The lab held still, so that the picture shows the bench as it was shared, which the page
// lists, and not as it runs on through the app's first frames.
std::string heldStill(const std::string& labText) {
    LabText lab = LabTextFormat::read(labText);
    lab.cSpeed = 0;
    return LabTextFormat::write(lab);
}

} // namespace

BenchPicture::BenchPicture(fs::path app, fs::path folder, std::chrono::milliseconds limit)
    : shooter_(std::move(app), limit), folder_(std::move(folder)) {}

fs::path BenchPicture::keptFile(const std::string& id) const {
    return folder_ / (id + ".png");
}

bool BenchPicture::kept(const std::string& id) const {
    std::error_code error;
    return LabUpload::isLabId(id) && fs::exists(keptFile(id), error);
}

std::optional<std::string> BenchPicture::png(const std::string& id, const std::string& labText,
                                             const std::vector<PublishedUpdate>& published) {
    if (!LabUpload::isLabId(id)) return std::nullopt;
    const fs::path kept = keptFile(id);
    if (auto bytes = readWhole(kept)) return bytes;

    const std::lock_guard lock(drawing_);
    // Another request may have drawn it while this one waited.
    if (auto bytes = readWhole(kept)) return bytes;
    if (!draw(labText, published, kept)) return std::nullopt;
    return readWhole(kept);
}

bool BenchPicture::draw(const std::string& labText, const std::vector<PublishedUpdate>& published,
                        const fs::path& target) {
    std::error_code error;
    fs::create_directories(folder_, error);
    // Drawn beside where it is kept, so that the picture is kept whole or not at all.
    const ScratchFolder scratch(folder_, "drawing");
    if (scratch.path().empty()) {
        lastProblem_ = "no scratch folder in " + folder_.string();
        return false;
    }
    const fs::path lab = scratch.path() / (std::string("lab") + LabFile::kSuffix);
    const fs::path shot = scratch.path() / "shot.png";
    if (!LabFile::write(lab, heldStill(labText), lastProblem_)) return false;
    // A lab may hold substances that only the service's updates bring.
    const ShotOutcome outcome = shooter_.draw(lab, shot, {}, [&published](const fs::path& data) {
        return keepPublishedRows(data, published);
    });
    if (!outcome.drawn) {
        lastProblem_ = outcome.problem;
        return false;
    }
    fs::rename(shot, target, error);
    lastProblem_ = error ? "cannot keep the picture: " + error.message() : "";
    return !error;
}
