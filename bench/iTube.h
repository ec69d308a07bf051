#pragma once

#include "bench/iBase.h"

#include <memory>

class Clip;
class cDevice;
class iDevice;

// A glass tube joining the mouths of two containers: made with its first end in one, its
// loose end dragged to a second, then drawn from mouth to mouth every frame. It plugs both
// mouths and joins the two models, so gas passes between them.
class iTube : public iBase {
  public:
    static constexpr double kFingerGap = 120; // stage units the loose end is drawn above the finger

    iTube(std::shared_ptr<Box> model, iLab& lab, const std::string& name);

    static void registerKind();

    // The containers at the first end and at the second.
    iDevice* iDv1 = nullptr;
    iDevice* iDv2 = nullptr;
    std::string iDvNm1, iDvNm2; // container names from a loaded lab
    bool iLinking = false;      // the loose end is being dragged

    // The loose end's press area and drawing, the holder of the tube's body and the body, the
    // stoppers at the first and second ends, and the delete button.
    std::shared_ptr<DisplayObject> d1, d2, d3, d, y1, y2, btnClose;
    std::shared_ptr<Clip> movDes; // the hint at the loose end

    void iLinkTo1(iBase& container) override;
    void iLinkTo2(iBase& container) override;
    void iLinkUp() override;
    void iDelete(bool quiet) override;
    void iProg() override;
    void iForget(iBase& gone) override;

    // The mouth of a container, in the tube's units.
    QPointF mouthOf(const iDevice& container) const;
    QPointF firstEnd() const { return {y1->x, y1->y}; }
    QPointF secondEnd() const { return {y2->x, y2->y}; }

  private:
    void buildDrawing();
    void watchPresses();
    void dolink(QPointF at);
    void stoplink();
    void initTube();
    void iProgLink();
    void drawBetween(QPointF p1, QPointF p2);
    void dropModelLinks();

    bool watchPresses_ = false; // a press elsewhere deletes the waiting tube
    bool watchRelease_ = false; // the loose end's release is awaited
    // The stage's presses and releases are watched.
    bool listening_ = false;
    std::weak_ptr<cDevice> model1_, model2_; // the two joined models
};
