#pragma once

// The glass rod's stirring: the rod turns with the finger's distance from the container's
// centre, and it stirs while that angle keeps changing from one move to the next.
class RodStir {
  public:
    static constexpr double kTurn = 0.25; // degrees per stage unit off the centre

    double angle = 0;  // the rod's, degrees; the shadow turns by the negative
    double pre_rt = 0; // the angle at the last move that stirred, degrees

    // A move of the finger to x over a container centred at containerX (stage units):
    // the new angle, and whether the container is stirred now.
    bool move(double fingerX, double containerX);
    // The rod leaves the container or is picked up: upright and still.
    void reset();
};
