/*
 * Lets the ring of a stand be pressed and slid along the pole. The press selects the ring and
 * starts the drag; follow reduces the dragged position to one number, height, and asks the stand
 * to lay everything out again. The stand's iDragLink calls back into place, which derives the
 * drawing, the press area and the ring's x and y from height. So height is the value to change,
 * followed by iDragLink; a changed x or y is overwritten.
 */
#include "bench/iSteelRing.h"

#include "bench/HitArea.h"
#include "bench/iLab.h"
#include "bench/iStructure.h"
#include "platform/gui/Clip.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"

#include <algorithm>

iSteelRing::iSteelRing(iStructure& stand, iLab& lab)
    : iBase("iSr", lab, nullptr), iStr(stand),
      drag_(
          *this, [this] { follow(); }, [this] { release(); }) {
    iType = iGenr = "SteelRing";
    iLink = &stand;
    iBody = std::make_shared<Clip>("iBody", 2);
    iBody->touchEnabled = false;
    iBody->setPainter(
        [](QPainter& p, int frame) {
            // The arm starts at the pole; the ring's centre is where a vessel hangs.
            p.save();
            // The art is centred on the origin; moved by 70 it spans -5 to 145, the bounds given
            // below.
            p.translate(70, 0);
            SvgArt::draw(p, "stand", frame == 1 ? "ring" : "ringClamp", QSizeF(150, 28));
            p.restore();
        },
        QRectF(-5, -14, 150, 28));
    iAwg = std::make_shared<ArtObject>("iAwg", "stand", "gauze");
    iAwg->x = 68;
    iAwg->y = -6;
    iAwg->touchEnabled = false;
    iAwg->visible = false;
    iHitObj = makeHitArea("iHitObj", QRectF(-6, -16, 40, 32), true);
    iHitObj->on(TouchKind::Press, [this](const TouchEvent&) {
        Stage* stage = iLabs->stage();
        if (!stage) return;
        iMove = true;
        iLabs->iSelected(this);
        drag_.start(*stage);
    });
}

void iSteelRing::follow() {
    // x and y are in the space of the stand's parent, while height is in the body's units, so the
    // point goes through stage coordinates.
    const DisplayObject* layer = iStr.parent();
    const QPointF at = layer ? layer->localToStage(QPointF(x, y)) : QPointF(x, y);
    // Only the vertical part is kept, so a sideways drag has no effect. A y of -400 becomes -340,
    // and -50 becomes -130.
    height = std::clamp(iStr.Device_1->stageToLocal(at).y(), kTop, kBottom);
    iStr.iDragLink();
}

void iSteelRing::release() {
    iMove = false;
    iLabs->cancelAll();
    iStr.iDragLink();
}

void iSteelRing::place() {
    for (DisplayObject* part :
         {static_cast<DisplayObject*>(iBody.get()), static_cast<DisplayObject*>(iHitObj.get())}) {
        part->x = kX;
        part->y = height;
    }
    iAwg->x = kX + 68;
    iAwg->y = height - 6;
    // The ring's own position is the point where a vessel hangs, kHold along from kX, not the pole
    // where the drawing starts.
    const QPointF at = iStr.Device_1->localToStage(QPointF(kX + iStructure::kHold, height));
    const DisplayObject* layer = iStr.parent();
    const QPointF inBench = layer ? layer->stageToLocal(at) : at;
    x = inBench.x();
    y = inBench.y();
}
