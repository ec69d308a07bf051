#pragma once

#include <memory>
#include <string>

class cDb;
class cMatter;

// A matter as the tables keep it: substance key, grams and °C.
struct MatterAmount {
    std::string key;
    double grams = 0, celsius = 0;
};

// What the tables ask of the world they serve, so that they need not know it: its room
// temperature, and matters made for the stored mixtures. The world implements it.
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
    // What a matter is, in the terms the stores keep.
    virtual MatterAmount amountOf(const cMatter& matter) const = 0;
};
