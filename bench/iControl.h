#pragma once

#include "platform/gui/DisplayObject.h"

class iBase;

// The selection popup: follows the selected view and offers its controls.
class iControl : public DisplayObject {
  public:
    iControl() : DisplayObject("iCtrl") { visible = false; }

    iBase* target = nullptr;

    // Shows the controls of a view, or hides them for none.
    void iSet(iBase* view) {
        target = view;
        visible = view != nullptr;
    }
};
