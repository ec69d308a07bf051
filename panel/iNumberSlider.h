#pragma once

#include "platform/gui/DisplayObject.h"

#include <functional>

class Stage;
class TextField;
class iBtnCo;

// A number between Min and Max with an up and a down button: a tap on a button steps the
// number by Step, a drag on either button runs it up or down (300 units span the range).
class iNumberSlider : public DisplayObject {
  public:
    explicit iNumberSlider(std::string name);

    // The range, the number shown and the step of one tap, in the number's own unit.
    double Max = 100, Min = 0, N = 0, Step = 1;

    // Sets the number and shows it.
    void Set(double n);
    // Told every time the number is shown.
    std::function<void()> onChange;

    iBtnCo* btnUp;
    iBtnCo* btnDown;
    TextField* txtN;

    // Makes the buttons spring back and follows drags off them.
    void attach(Stage& stage);
    void pointerMoved(QPointF stagePos);
    void pointerReleased(QPointF stagePos);

  private:
    void press(int direction, QPointF stagePos);
    void show();

    int pressed_ = 0; // +1 up, -1 down, 0 none
    bool moved_ = false;
    double pressY_ = 0, pressN_ = 0;
};
