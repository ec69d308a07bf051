#pragma once

#include "platform/gui/Clip.h"

#include <functional>

// An on/off switch: a knob (`movBall`) that slides in a track over a bar (`movBoard`) that
// follows it. A tap flips it; a drag places the knob and the release lets it run to the
// nearer side.
class CheckBox : public DisplayObject {
  public:
    static constexpr double kOff = 0, kOn = 58, kMiddle = 29, kReach = 60;

    explicit CheckBox(std::string name);

    bool selected() const { return selected_; }
    // Puts the knob on its side at once and tells `onChange`.
    void setSelected(bool on);
    // The same without telling: showing a value is no change of it.
    void showValue(bool on);
    std::function<void()> onChange;

    // The knob and the board it runs on; knob x from kOff to kOn units.
    Clip* movBall;
    DisplayObject* movBoard;

    void pointerMoved(QPointF stagePos);
    void pointerReleased(QPointF stagePos);
    void advance() override;
    QRectF ownBounds() const override;

  private:
    void press(QPointF stagePos);
    void placeKnob(double x);

    bool selected_ = false;
    bool pressed_ = false;
    bool moved_ = false;
    double grabX_ = 0, knobAtGrab_ = 0;
    int heading_ = 0; // -1 running left, +1 running right, 0 at rest
};
