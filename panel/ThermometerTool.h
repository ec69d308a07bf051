#pragma once

#include <QPointF>
#include <memory>
#include <string>

class Thermometer;
class iBase;
class iLab;

// The thermometer in the hand: over a container it shows the contents' mean temperature.
class ThermometerTool {
  public:
    explicit ThermometerTool(iLab& bench);

    iLab& myLab;
    std::shared_ptr<Thermometer> iDt;
    bool iDting = false;      // over a container, its first contact logged
    iBase* contact = nullptr; // the container under the thermometer

    void d_dt(QPointF finger);
    void follow(QPointF finger);
    // Every frame while held.
    void moveDt();
    void stopDt();
    // What the value part shows ("" while it is hidden).
    std::string text() const;
};
