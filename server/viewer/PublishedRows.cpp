/*
 * Opens the app's own store and tables for the length of one call and passes the published rows
 * through the app's cloud answer path, so they are stored the way the app stores them itself.
 */
#include "server/viewer/PublishedRows.h"

#include "db/cCloudLab.h"
#include "db/cDb.h"
#include "platform/http/NoHttp.h"
#include "platform/store/SqliteStore.h"
#include "server/UpdateAnswer.h"
#include "server/viewer/NoWorld.h"

#include <sstream>
#include <system_error>

std::string keepPublishedRows(const std::filesystem::path& dataFolder,
                              const std::vector<PublishedUpdate>& published) {
    // With nothing to write, not even the folder is made.
    if (published.empty()) return {};
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) return "cannot make the app's data folder: " + error.message();

    std::ostringstream said;
    SqliteStore store(SqliteStore::fileIn(dataFolder), said);
    NoWorld world;
    cDb tables(world, store, said);
    // The rows come from the service's own store: nothing is asked over the network.
    NoHttp network;
    cCloudLab cloud(network, "", said);
    cloud.iSetPan(nullptr, tables);
    // Starts as a failure, so an answer that never reaches the callback is still reported; an
    // update with an empty error clears it.
    std::string problem = "the published rows were not taken";
    cloud.cAnswer(updateAnswer(published),
                  [&problem](const CloudUpdate& update) { problem = update.error; });
    return problem.empty() ? "" : "cannot give the app the published rows: " + problem;
}
