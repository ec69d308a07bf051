#pragma once

#include "platform/gui/PaintFingerprint.h"

#include <QRectF>
#include <QRegion>
#include <QTransform>
#include <unordered_map>
#include <vector>

class DisplayObject;

// Finds what changed on screen since the last look: every shown object's place, opacity and
// own drawing are compared with what was drawn before, so a view never has to say that it
// changed. An object that moved, changed or went away gives its old and its new bounds.
class DamageTracker {
  public:
    // The stage areas that changed since the last call (all of every shown object at the
    // first), and the tree remembered as drawn. `stageToDevice` is how the stage is shown,
    // so that art is looked at in the same pictures that are drawn.
    std::vector<QRectF> changes(const DisplayObject& root, const QTransform& stageToDevice = {});
    // The device area that stage areas cover, in whole pixels with two more round them for
    // smoothing, within `bounds`.
    static QRegion region(const std::vector<QRectF>& stageAreas, const QTransform& stageToDevice,
                          const QRect& bounds);
    // Forgets what was drawn, so the next call gives everything.
    void reset() { drawn_.clear(); }

  private:
    struct Look {
        QTransform transform; // own space to stage space
        double opacity = 1;   // 0 to 1, with every ancestor's
        size_t drawing = 0;   // fingerprint of the object's own drawing
        QRectF box;           // stage units, with any blur that spreads it
        unsigned pass = 0;
        bool operator==(const Look& o) const {
            return transform == o.transform && opacity == o.opacity && drawing == o.drawing &&
                   box == o.box;
        }
    };

    // What an object takes from its ancestors.
    struct Context {
        QTransform toStage;
        double opacity; // 0 to 1
        size_t effects; // hash of the tints and blurs it is drawn under
        double spread;  // stage units a change spreads by under blurs
    };

    void visit(const DisplayObject& o, const Context& parent, std::vector<QRectF>& out);

    QTransform toDevice_;
    PaintFingerprint fingerprint_; // hashes each object's own drawing
    std::unordered_map<const DisplayObject*, Look> drawn_;
    unsigned pass_ = 0;
};
