#pragma once

#include <optional>
#include <string>
#include <vector>

// What one database update from the cloud did.
struct CloudUpdate {
    std::string error;                   // why the answer was not handled or not stored
    std::string status;                  // the answer's status ("A" brings an update)
    std::optional<std::string> version;  // the version stored
    int announced = 0;                   // the count shown on the badge
    std::vector<std::string> substances; // keys of the substance rows added
    std::vector<std::string> reactions;  // keys of the reaction rows added
    std::vector<std::string> refused;    // keys of the rows that were not added

    static CloudUpdate failure(std::string why) {
        CloudUpdate update;
        update.error = std::move(why);
        return update;
    }
};
