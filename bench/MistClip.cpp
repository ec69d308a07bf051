#include "bench/MistClip.h"

#include <cmath>

MistClip::MistClip() : Clip("movMist", kFrames) {
    touchEnabled = false;
    visible = false;
    setScript(1, [this] {
        stop();
        visible = false;
    });
    setScript(kFrames, [this] { gotoAndStop(1); });
    setPainter([this](QPainter& p, int frame) { draw(p, frame); }, QRectF(-70, -120, 140, 122));
}

void MistClip::draw(QPainter& p, int frame) const {
    if (frame < 2) return;
    const double t = (frame - 2.0) / (kFrames - 2);
    const double fade = std::sin(t * M_PI);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        const double x = (i - 2.5) / 5 * width * 0.7;
        const double y = -10 - t * 60 - (i % 3) * 8;
        const double r = 14 + t * 18 + (i % 2) * 6;
        QRadialGradient puff(QPointF(x, y), r);
        QColor c = color;
        c.setAlphaF(0.5 * fade);
        puff.setColorAt(0, c);
        c.setAlphaF(0);
        puff.setColorAt(1, c);
        p.setBrush(puff);
        p.drawEllipse(QPointF(x, y), r, r * 0.75);
    }
}
