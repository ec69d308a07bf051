/*
 * Turns the finger's offset into an angle: 40 units right of centre gives 10 degrees, and a
 * repeated angle returns false.
 */
#include "panel/RodStir.h"

bool RodStir::move(double fingerX, double containerX) {
    angle = (fingerX - containerX) * kTurn;
    if (angle == pre_rt) return false;
    pre_rt = angle;
    return true;
}

void RodStir::reset() {
    angle = 0;
    pre_rt = 0;
}
