#pragma once

// The three settings a "Set lab" report line quotes, read where they live when the line is
// made: room temperature (°C), atmosphere number (1 to 7) and simulation speed (times normal).
struct LabConditions {
    const double& sTemp;
    const int& sAtmN;
    const double& cSpeed;
};
