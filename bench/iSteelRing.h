#pragma once

#include "bench/PointerDrag.h"
#include "bench/iBase.h"

#include <memory>

class Clip;
class HitArea;
class iStructure;

// The ring of a steel stand, dragged up and down its pole. Its drawing and press area live
// in the stand's body; the ring itself is what the bench selects, and its x and y are where
// the ring is on the stage, so the control overlay can stand beside it.
class iSteelRing : public iBase {
  public:
    static constexpr double kX = -90;       // along the stand's body, stage units at scale 1
    static constexpr double kTop = -340;    // highest place on the pole
    static constexpr double kBottom = -130; // lowest place on the pole
    static constexpr double kStart = -200;  // where a new stand's ring sits

    iSteelRing(iStructure& stand, iLab& lab);

    iStructure& iStr;                    // the stand the ring is on
    double height = kStart;              // y in the stand body's units
    bool iMove = false;                  // being dragged along the pole
    std::shared_ptr<Clip> iBody;         // frame 1 plain ring, 2 the clamp look for a test tube
    std::shared_ptr<DisplayObject> iAwg; // the wire gauze on the ring
    std::shared_ptr<HitArea> iHitObj;    // press area

    // Puts the drawing at its height and the ring's stage place beside it.
    void place();

  private:
    // Follows the finger along the pole; lets go, the stand moving what it holds with the ring.
    void follow();
    void release();

    PointerDrag drag_;
};
