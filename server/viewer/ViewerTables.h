#pragma once

#include "db/cDb.h"
#include "server/viewer/NoWorld.h"

#include <cstdint>

class LabStore;

// The chemical tables the viewer names substances and equations from: the built-in tables,
// over which the service may lay the rows it has published.
class ViewerTables {
  public:
    ViewerTables();
    ViewerTables(const ViewerTables&) = delete;
    ViewerTables& operator=(const ViewerTables&) = delete;

    cDb& tables() { return db_; }
    const cDb& tables() const { return db_; }

    // Lays the rows of the updates published since the last call over the tables, so that
    // labs made with them name their substances and equations.
    void catchUp(LabStore& store);

  private:
    NoWorld world_;
    cDb db_;
    std::int64_t version_ = 0; // of the last update laid over the tables
};
