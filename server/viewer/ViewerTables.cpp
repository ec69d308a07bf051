/*
 * Brings one long-lived set of tables up to date with the published updates, cutting each row at
 * '~' into the fields the tables take.
 */
#include "server/viewer/ViewerTables.h"

#include "db/TextSplit.h"
#include "server/LabStore.h"

ViewerTables::ViewerTables() : db_(world_) {}

void ViewerTables::catchUp(LabStore& store) {
    for (const PublishedUpdate& update : store.updatesAfter(version_)) {
        // The service checked every row when it was published.
        for (const std::string& row : update.substanceRows) db_.cAddReq(splitText(row, '~'));
        for (const std::string& row : update.reactionRows) db_.cAddReqR(splitText(row, '~'));
        // Set once the update's rows are in, so the next call asks just for later updates.
        version_ = update.version;
    }
}
