#pragma once

#include "server/LabStore.h"

#include <memory>
#include <optional>
#include <string>

// The store the service runs on: PostgreSQL when a database address is given
// ("postgresql://..." or "postgres://..."), else SQLite in the data folder. Throws
// LabStoreError.
std::unique_ptr<LabStore> openLabStore(const std::string& dataDir,
                                       const std::optional<std::string>& databaseUrl);
