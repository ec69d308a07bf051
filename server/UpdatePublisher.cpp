/*
 * Takes one update file through reading, checking and storing, stopping with status 1 at the first
 * stage that fails.
 */
#include "server/UpdatePublisher.h"

#include "server/UpdateCheck.h"
#include "server/UpdateFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

int publishUpdateFile(LabStore& store, const std::string& path, std::ostream& out,
                      std::ostream& errors) {
    std::ifstream in(path);
    if (!in) {
        errors << "corvane-cloud: cannot read " << path << "\n";
        return 1;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        errors << "corvane-cloud: " << path << " is no JSON\n";
        return 1;
    }
    const auto file = UpdateFile::read(json);
    const auto earlier = store.updatesAfter(0);
    auto problems = file.problems;
    // The check sees only files that were read without a problem, so one run tells reading
    // problems or check problems, never both.
    if (problems.empty()) problems = checkUpdate(file.rows, earlier);
    if (!problems.empty()) {
        for (const auto& problem : problems) errors << path << ": " << problem << "\n";
        errors << "corvane-cloud: the update is refused, nothing was published\n";
        return 1;
    }
    // The last entry counts as the newest, so this relies on the store giving updates in rising
    // version order; with none yet, 0 is the base.
    const std::int64_t newest = earlier.empty() ? 0 : earlier.back().version;
    const auto version =
        store.publishAfter(newest, file.rows.substanceRows, file.rows.reactionRows);
    if (!version) {
        errors << "corvane-cloud: another update was published meanwhile; nothing was "
                  "published, publish again to check against it\n";
        return 1;
    }
    out << "published version " << *version << ": " << file.rows.substanceRows.size()
        << " substances, " << file.rows.reactionRows.size() << " reactions\n";
    return 0;
}
