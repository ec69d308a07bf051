#pragma once

#include <nlohmann/json.hpp>

class cDevice;

// A container's figures as the tools print them: type, mean temperature, pH, the totals of
// the last step, the explosion and lid flags, and the published stack from the top down.
nlohmann::json cDeviceFigures(const cDevice& device);
