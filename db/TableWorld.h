#pragma once

#include <memory>
#include <string>

class cDb;
class cMatter;

// One matter as a stored mixture keeps it.
struct MatterPart {
    std::string key;
    double mass = 0; // g
    double temp = 0; // °C
};

// What the tables ask of the world they serve, so that they need not know it: its room
// temperature, and the matters of the stored mixtures. The world implements it.
class TableWorld {
  public:
    virtual ~TableWorld() = default;

    // Told first, before any row is read, so that matters can be made while the tables load.
    virtual void useTables(cDb& tables) = 0;
    // The lab's room temperature, °C.
    virtual double roomTemperature() const = 0;
    // A matter of a plain substance (grams, °C), registered in the world but in no container;
    // empty when the key is no plain substance of the tables.
    virtual std::shared_ptr<cMatter> makeMatter(const std::string& key, double grams,
                                                double celsius) = 0;
    // What a stored mixture keeps of one of its matters.
    virtual MatterPart partOf(const cMatter& matter) const = 0;
};
