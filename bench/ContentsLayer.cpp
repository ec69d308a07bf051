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
    y = box.bottom() - inside_->boundingRect().bottom();
    clip_ = tipped.translated(-x, -y);
}

void ContentsLayer::paint(QPainter& p) const {
    if (tipped_) p.setClipPath(clip_, Qt::IntersectClip);
}
