/*
 * Turns a list of row texts into one JSON string and back.
 */
#include "server/RowList.h"

#include "server/LabStore.h"

#include <nlohmann/json.hpp>

std::string rowListText(const std::vector<std::string>& rows) {
    return nlohmann::json(rows).dump();
}

std::vector<std::string> rowListOf(const std::string& text) {
    // Covers both text that is no JSON and JSON that is no list of strings.
    try {
        return nlohmann::json::parse(text).get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& error) {
        throw LabStoreError(std::string("a stored update is damaged: ") + error.what());
    }
}
