/*
 * Paints one vessel picture, keeping what the SVG gave until the element, scale, shade or softness
 * changes. Two pictures are kept, each with the look it was drawn for: one for a painter that is
 * turned, one for a painter that only moves and scales.
 */
#include "bench/VesselArt.h"

#include "platform/gui/CrispBlit.h"
#include "platform/gui/SvgArt.h"

#include <cmath>

VesselArt::VesselArt(std::string name, QString element, QSizeF size)
    : DisplayObject(std::move(name)), element(std::move(element)), size(size) {
    touchEnabled = false;
}

QRectF VesselArt::ownBounds() const {
    // The blur spreads past the art, so the bounds grow by twice its radius on each side.
    const double margin = 2 * softness;
    return QRectF(-size.width() / 2 - margin, -size.height() / 2 - margin,
                  size.width() + 2 * margin, size.height() + 2 * margin);
}

void VesselArt::paint(QPainter& p) const {
    const double scale = deviceScale(p);
    // Rounded so that tiny changes do not force a redraw: a shade of 0.501 becomes 128/255.
    const Look look{element, std::round(scale * 100) / 100, std::round(shade * 255) / 255,
                    softness};
    const QRectF box = ownBounds();
    const ColorTint tint{look.shade, look.shade, look.shade};
    if (p.deviceTransform().type() > QTransform::TxScale) {
        const bool changed = !(look == turnedLook_);
        turnedLook_ = look;
        turned_.draw(p, box, changed, [&](QPainter& lp) {
            SvgArt::draw(lp, "vessels", element, size, tint, softness);
        });
        return;
    }
    if (picture_.isNull() || !(look == pictureLook_)) {
        pictureLook_ = look;
        picture_ = clearPicture(box.size(), look.scale);
        QPainter lp(&picture_);
        lp.setRenderHint(QPainter::SmoothPixmapTransform);
        lp.scale(look.scale, look.scale);
        lp.translate(-box.topLeft());
        SvgArt::draw(lp, "vessels", element, size, tint, softness);
    }
    drawCrisp(p, box, picture_);
}
