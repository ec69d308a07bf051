#pragma once

#include "platform/gui/DisplayObject.h"

#include <QPointF>
#include <functional>

class Stage;

// A press-move-release cycle of one view that follows the pointer (touch 0) over the whole
// stage, keeping the offset at which the view was taken. The stage's listeners are put in
// place once and stay quiet while nothing is held or once the view has gone.
class PointerDrag {
  public:
    using Step = std::function<void()>;

    // onMove runs on every move while held, onRelease once at the release.
    PointerDrag(DisplayObject& view, Step onMove, Step onRelease);

    bool held() const { return held_; }
    // Starts following from the pointer's current place.
    void start(Stage& stage);
    // Stops following without a release.
    void stop() { held_ = false; }

  private:
    void listen(Stage& stage);

    DisplayObject& view_;
    Step onMove_, onRelease_;
    bool held_ = false;
    bool listening_ = false;
    QPointF grab_; // the view's place less the pointer's, parent units
};
