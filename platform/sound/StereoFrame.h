#pragma once

// One sample for each of the two output channels, full scale at +-1.
struct StereoFrame {
    float left = 0;
    float right = 0;
};
