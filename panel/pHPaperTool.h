#pragma once

#include <QPointF>
#include <cstdint>
#include <memory>

class iBase;
class iLab;
class pHPaper;

// The pH paper in the hand: over a container it dips once there is water to wet it and then
// shows the pH as a colour and as pointers on its scale.
class pHPaperTool {
  public:
    static constexpr double kFadeStep = 0.1, kShown = 0.8; // opacity per frame, and at most

    explicit pHPaperTool(iLab& bench);

    iLab& myLab;
    std::shared_ptr<pHPaper> ipH;
    bool iPhing = false;      // over a container, its first contact logged
    double ph = 0;            // the last reading shown, 1 to 14 (0 before any)
    std::uint32_t color = 0;  // its colour, 0xRRGGBB
    iBase* contact = nullptr; // the container under the paper

    // Picks the paper up at the finger; the paper then follows it.
    void d_ph(QPointF finger);
    void follow(QPointF finger);
    // Every frame while held.
    void movepH();
    // The finger lets go: the paper is put away.
    void stoppH();

  private:
    void leave();
    void showReading(double reading);
};
