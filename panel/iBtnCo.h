#pragma once

#include "platform/gui/SvgArt.h"

class Stage;

// A panel button: a picture that dips while pressed and springs back when the press ends
// anywhere on the stage.
class iBtnCo : public ArtObject {
  public:
    iBtnCo(std::string name, QString file, QString element, QPointF at, QSizeF size = {});

    // Listens for the end of presses on the stage, so the button springs back.
    void attach(Stage& stage);
    // Attaches every button of a tree.
    static void attachAll(DisplayObject& root, Stage& stage);
    void advance() override;

  private:
    bool pressed_ = false;
    double rest_ = 1;
};
