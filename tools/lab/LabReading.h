#pragma once

#include "labfile/LabText.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class cDb;

// A lab file read as the app reads it onto an empty bench: what it would load and every
// record it would pass over, with the reason.
class LabReading {
  public:
    // None, with why in `problem`, when the file holds no lab.
    static std::optional<LabReading> of(const std::string& file, const cDb& db,
                                        std::string& problem);

    // One plain line for each thing that loads, then one for each passed over.
    std::vector<std::string> checkLines() const;
    // The bench as JSON: apparatus, contents, links, strip, settings.
    nlohmann::json bench() const;
    const std::vector<std::string>& passedOver() const { return lab_.passedOver; }

  private:
    explicit LabReading(LabText lab) : lab_(std::move(lab)) {}
    LabText lab_;
};
