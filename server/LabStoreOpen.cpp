/*
 * Chooses the store by whether an address was given, checking its scheme before any connection is
 * tried.
 */
#include "server/LabStoreOpen.h"

#include "server/PostgresLabStore.h"
#include "server/SqliteLabStore.h"

std::unique_ptr<LabStore> openLabStore(const std::string& dataDir,
                                       const std::optional<std::string>& databaseUrl) {
    if (!databaseUrl) return std::make_unique<SqliteLabStore>(dataDir);
    // An empty address still counts as given, so it throws here instead of falling back to SQLite.
    if (!databaseUrl->starts_with("postgresql://") && !databaseUrl->starts_with("postgres://"))
        throw LabStoreError("--database wants a postgresql:// address");
    return std::make_unique<PostgresLabStore>(*databaseUrl);
}
