#pragma once

#include "platform/gui/Clip.h"

#include <memory>

class TextField;

// The thermometer: a glass tube hanging from the finger with its bulb at the bottom, and
// the value part beside it that shows the reading in its text txtVal.
class Thermometer : public Clip {
  public:
    static constexpr double kBulbY = 124; // the bulb below the origin, units

    Thermometer();

    std::shared_ptr<DisplayObject> Value;
    TextField* txtVal = nullptr;
    double celsius = 25; // what the red column shows, °C
};
