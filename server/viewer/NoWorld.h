#pragma once

#include "db/TableWorld.h"

// Tables that serve no world: no matters are made, the room is at 25 °C.
class NoWorld : public TableWorld {
  public:
    void useTables(cDb&) override {}
    double roomTemperature() const override { return 25; }
    std::shared_ptr<cMatter> makeMatter(const std::string&, double, double) override {
        return nullptr;
    }
    MatterAmount amountOf(const cMatter&) const override { return {}; }
};
