#pragma once

#include "bench/iBase.h"

#include <QColor>
#include <memory>
#include <optional>

class Clip;
class cDevice;
class cGroup;

// The dropper: it moves liquids between containers 5 mL at a time. Held over a container, a
// finger pushed up far enough squeezes and releases its bulb and sucks liquid in; with
// liquid inside, a finger pulled down far enough squeezes it out into the container.
class iDropper : public iBase {
  public:
    static inline int iSignAll = 0; // droppers made

    iDropper(std::shared_ptr<Box> model, iLab& lab, const std::string& name);

    int iSign;                  // this dropper's number
    double iTapTime = 5;        // mL moved per suck or drop
    bool isSucked = false;      // holds liquid
    int act = 0;                // the gesture step shown
    double pre_y = 0;           // reference height of the gesture, stage units
    iBase* leakToObj = nullptr; // the container worked over
    int iTouch = 0;             // the touch whose moves drive the gesture

    // Frames 1 to 12 squeeze before sucking, 13 on the suck (resting on 17), 17 to 28 squeeze
    // before dropping, 28 on the drop (resting on 1).
    std::shared_ptr<Clip> iAction;
    std::shared_ptr<Clip> iD; // the dropper at rest; its part Ball shows 1 full, 2 empty
    std::shared_ptr<Clip> Ball;
    // The press area and the shadow.
    std::shared_ptr<DisplayObject> iHitObj, iShadow;

    // Starts and ends work over a container: the gesture drawing shows and finger moves count.
    void iStart(iBase& container);
    void iStop();
    // One move of the finger that holds the dropper, at that height on the stage.
    void iGesture(double fingerY);
    // The finger height at or above which an empty dropper sucks.
    double suckHeight() const;
    // Sucks up to iTapTime mL of each liquid of the container in, or lets as much drop into it.
    void iTrySuck();
    void iTryLeak();
    void iForget(iBase& gone) override;

    // The dropper's own model and what it holds.
    cDevice& device() const;
    cGroup& contents() const;
    // The colour the pipe shows of the liquid it holds: a clear liquid's blue, a coloured one's
    // own colour; none without liquid, though the bulb is full after sucking over solids.
    std::optional<QColor> liquidColour() const;

  private:
    // The sucking gesture: its reference below the dropper's height, units a drawing step,
    // and the steps of squeezing before the suck.
    static constexpr double kSuckLead = 30, kSuckStep = 8;
    static constexpr int kSuckSteps = 12;

    void listen();
    void paintDropper(QPainter& p, int frame) const;

    // The stage's finger moves are watched; it works over a container (iStart to iStop).
    bool listening_ = false;
    bool working_ = false;
};
