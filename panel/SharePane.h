#pragma once

#include "platform/gui/DisplayObject.h"

#include <functional>

class Stage;
class iBtnCo;

// The report window's share pane over a dimmed sheet: save the report as a picture
// (`btnsa`), send it by mail (`btnse`), or close the pane (`btnback`).
class SharePane : public DisplayObject {
  public:
    static constexpr int kFadeFrames = 10;

    explicit SharePane(Stage& stage);

    iBtnCo* btnsa;
    iBtnCo* btnse;
    iBtnCo* btnback;

    // Shows the pane, fading it in from transparent.
    void open();
    // Hides the pane, transparent.
    void close();

  private:
    Stage& stage_;
};
