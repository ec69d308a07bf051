/*
 * Walks the display tree, compares each shown object with the look remembered for it, and collects
 * the stage areas that differ. A pass number marks what the walk reached, so a sweep afterwards
 * finds what is no longer shown. Turning those areas into device pixels is a separate step.
 */
#include "platform/gui/DamageTracker.h"

#include "platform/gui/DisplayObject.h"
#include "platform/gui/PaintFingerprint.h"

#include <QHash>
#include <algorithm>
#include <cmath>

std::vector<QRectF> DamageTracker::changes(const DisplayObject& root,
                                           const QTransform& stageToDevice) {
    ++pass_;
    toDevice_ = stageToDevice;
    std::vector<QRectF> out;
    visit(root, {QTransform(), 1, 0, 0}, out);
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        // An entry with an older number was not reached: the object was removed or hidden, or an
        // ancestor was, so its old area needs redrawing.
        if (it->second.pass == pass_) {
            ++it;
            continue;
        }
        if (!it->second.box.isEmpty()) out.push_back(it->second.box);
        it = drawn_.erase(it);
    }
    return out;
}

void DamageTracker::visit(const DisplayObject& o, const Context& parent, std::vector<QRectF>& out) {
    // Skips the children as well; the sweep in changes then reports the old areas of the whole
    // branch.
    if (!o.visible || o.alpha <= 0) return;
    Context here;
    // Qt applies the left factor first: own space to parent, then parent to stage.
    here.toStage = o.localTransform() * parent.toStage;
    here.opacity = parent.opacity * std::min(1.0, o.alpha);
    // Tints and blurs act on the whole layer, so they count in every drawing inside it.
    here.effects = qHashMulti(parent.effects, o.tint.red, o.tint.green, o.tint.blue, o.blur);
    // A blurred layer spreads every change inside it by its margin.
    const double scale = std::sqrt(std::abs(here.toStage.determinant()));
    // The root of the determinant turns the blur into stage units: a blur of 4 at scale 1.5 adds 4
    // * 2 * 1.5 = 12.
    here.spread = parent.spread + (o.blur > 0 ? o.blur * 2 * scale : 0);

    Look look;
    look.transform = here.toStage;
    look.opacity = here.opacity;
    // An object without bounds of its own has no area to give: its drawing is not looked at.
    const QRectF own = o.ownBounds();
    if (!own.isNull()) {
        const QTransform toDevice = here.toStage * toDevice_;
        // Seeding with the effects makes a changed tint count even when the object paints the
        // same.
        look.drawing = qHashMulti(here.effects, fingerprint_.of([&](QPainter& p) {
            p.setWorldTransform(toDevice);
            o.paint(p);
        }));
        const double m = here.spread;
        look.box = here.toStage.mapRect(own).adjusted(-m, -m, m, m);
    }
    look.pass = pass_;
    auto [at, fresh] = drawn_.try_emplace(&o, look);
    if (fresh) {
        if (!look.box.isEmpty()) out.push_back(look.box);
    } else if (!(at->second == look)) {
        if (!at->second.box.isEmpty()) out.push_back(at->second.box);
        // A change in place gives its area once, not twice.
        if (!look.box.isEmpty() && look.box != at->second.box) out.push_back(look.box);
        at->second = look;
    } else {
        // Look's equality ignores the pass, so it must be renewed here or the sweep would drop the
        // entry.
        at->second.pass = pass_;
    }
    // Runs even for an object without bounds, since its children may have their own.
    for (const auto& c : o.children()) visit(*c, here, out);
}

QRegion DamageTracker::region(const std::vector<QRectF>& stageAreas,
                              const QTransform& stageToDevice, const QRect& bounds) {
    QRegion covered;
    for (const QRectF& area : stageAreas)
        covered += stageToDevice.mapRect(area).toAlignedRect().adjusted(-2, -2, 2, 2);
    return covered & bounds;
}
