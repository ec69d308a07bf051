/*
 * Keeps a vessel's inside as the clip for the bands while the layer itself stays level. Tipping
 * turns the outline, moves the layer to fit it and stores the outline in layer space; painting
 * then applies that clip when tipped, while upright parts cut themselves.
 */
#include "bench/ContentsLayer.h"

#include <QTransform>

ContentsLayer::ContentsLayer(const QPainterPath& inside)
    : DisplayObject("iCtn"), inside_(&inside), clip_(inside) {
    touchEnabled = false;
}

void ContentsLayer::tip(double degrees, QPointF pivot) {
    QTransform turn;
    turn.translate(pivot.x(), pivot.y());
    turn.rotate(degrees);
    turn.translate(-pivot.x(), -pivot.y());
    const QPainterPath tipped = turn.map(*inside_);
    const QRectF box = tipped.boundingRect();
    tipped_ = degrees != 0;
    x = tipped_ ? box.center().x() : 0;
    // Upright, both bottoms agree and y is 0.
    y = box.bottom() - inside_->boundingRect().bottom();
    clip_ = tipped.translated(-x, -y);
}

void ContentsLayer::paint(QPainter& p) const {
    if (tipped_) p.setClipPath(clip_, Qt::IntersectClip);
}

// Sums y from the part up to, but not including, the layer, so the layer's own shift stays out of
// it.
const ContentsLayer* ContentsLayer::holding(const DisplayObject& part, double& offsetY) {
    offsetY = 0;
    for (const DisplayObject* o = &part; o; o = o->parent()) {
        if (const auto* layer = dynamic_cast<const ContentsLayer*>(o)) return layer;
        offsetY += o->y;
    }
    return nullptr;
}

void ContentsLayer::cutToInside(QPainter& p, const DisplayObject& part) {
    double offsetY = 0;
    const ContentsLayer* layer = holding(part, offsetY);
    // The opposite shift brings the inside into the part's space.
    if (layer && !layer->tipped_)
        p.setClipPath(layer->inside_->translated(0, -offsetY), Qt::IntersectClip);
}

// Measures a strip one unit high; a miss gives 0 and 0.
std::pair<double, double> ContentsLayer::spanAt(double y) const {
    const QPainterPath& shape = tipped_ ? clip_ : *inside_;
    const QRectF cut = shape
                           .intersected(QPainterPath([y] {
                               QPainterPath band;
                               band.addRect(QRectF(-300, y - 0.5, 600, 1));
                               return band;
                           }()))
                           .boundingRect();
    return cut.isNull() ? std::pair{0.0, 0.0} : std::pair{cut.left(), cut.right()};
}
