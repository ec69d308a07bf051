/*
 * Parses a compiled-in data file afresh on each call, uncached.
 */
#include "db/BuiltinTables.h"

nlohmann::json builtinTable(std::string_view name) {
    return nlohmann::json::parse(builtinDataFile(name));
}
