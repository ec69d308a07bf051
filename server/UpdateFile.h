#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The rows of one database update in the answer's row format ("~" between columns).
struct UpdateRows {
    std::vector<std::string> substanceRows;
    std::vector<std::string> reactionRows;
};

// An update file read into rows, or the problems that stop it.
struct UpdateFile {
    static constexpr size_t kSubstanceColumns = 31;
    static constexpr size_t kReactionColumns = 16;

    UpdateRows rows;
    std::vector<std::string> problems; // one line each, naming the row

    // Reads {"substances": [ROW...], "reactions": [ROW...]}, where a ROW is the list of its
    // columns in the order of the answer's row format: texts, numbers or null (empty), and
    // for the list columns of a reaction row a text with "_" between items or a list. Missing
    // trailing columns are empty.
    static UpdateFile read(const nlohmann::json& file);
};
