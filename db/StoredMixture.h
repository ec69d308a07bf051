#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class cMatter;

// A mixture the user stored from a container, to be added again later.
struct StoredMixture {
    std::string nm;  // the name the user gave it
    std::string nm2; // "Chem" followed by its number; also its key in the database
    int id = 0;      // its number
    std::string ctn; // apparatus type of the container it came from
    // Its matters, in no container (in the store: [key, grams, °C] triples).
    std::vector<std::shared_ptr<cMatter>> mix;
    std::optional<std::string> mixn; // empty text on entries made by the Store dialog
};
