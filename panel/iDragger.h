#pragma once

#include "platform/gui/Clip.h"

#include <QPointF>

class iBase;
class iElement;
class iPan;

// The substance being dragged out of the chooser: a scoop, a bottle or a gas jar hanging
// from the finger, parked beside a container while the finger's height chooses the amount,
// and tipped to pour when the finger lets go over it.
class iDragger : public Clip {
  public:
    static constexpr int kSection = 15; // frames of one state's section

    explicit iDragger(iPan& pan);

    std::shared_ptr<iElement> e; // the tile being dragged, kept while the strip is rebuilt
    iBase* iHasObj = nullptr;    // the container under the finger
    int iType = 0;               // the tile's state
    double iHt = 0;              // the finger's last height over the container, stage units
    double M = 0;                // the chosen amount, g
    std::shared_ptr<Clip> Powder, Fluid;

    // The first frame of a state's section.
    static int sectionOf(int state) { return state == 0 ? 47 : (state - 1) * kSection + 2; }
    // The amount a finger at step n (0 to 250) of the scale chooses.
    static double amountOf(int n);

    // Takes the tile's substance and hangs from the finger; iDrag follows it each move.
    void iSet(iElement& tile);
    void iDrag();
    // Parks beside the container under the finger, or goes back to the finger.
    void iGo(iBase& container);
    void iGoBack();
    // Reads the amount from the finger's height over the container.
    void iDo(iBase& container);
    // The finger let go: pours into the container it is parked beside, or hides.
    void iStopDrag();
    void paint(QPainter& p) const override;
    void advance() override;

  private:
    void follow(QPointF at);
    void hangingPose();
    void hidePreview();
    void showPreview(double level);
    DisplayObject* preview() const;

    iPan& pan_;
    bool dragging_ = false, following_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
