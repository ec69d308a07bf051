/*
 * Draws 26 balls that sink through a band, working out each place afresh from the frame number and
 * the band's size, so nothing is stored between frames. The constructor scatters the balls and
 * gives each a turn and a squash under the same index; draw then reads all three lists together.
 */
#include "bench/PrecipitateClip.h"

#include "bench/ContentsLayer.h"

#include <algorithm>

PrecipitateClip::PrecipitateClip() : Clip("movPre", kSettled), balls_(scatter(26, 1, 1, 977)) {
    touchEnabled = false;
    visible = false;
    QRandomGenerator rng(31);
    for (size_t i = 0; i < balls_.size(); ++i) {
        // Each ball takes a rotation of -10 to 10 degrees and a squashed scale as it forms.
        turn_.push_back(rng.generateDouble() * 20 - 10);
        squash_.push_back(0.9 + rng.generateDouble() * 0.2);
    }
    setScript(kSettled, [this] { stop(); });
    setPainter([this](QPainter& p, int frame) { draw(p, frame); }, QRectF(-60, -90, 120, 92));
}

void PrecipitateClip::draw(QPainter& p, int frame) const {
    if (frame < 2) return;
    ContentsLayer::cutToInside(p, *this);
    // Reaches 1 at frame 152, as (152 - 2) / 150; in the later frames up to the stop the balls
    // move no further.
    const double t = std::min(1.0, (frame - 2) / 150.0);
    p.setPen(Qt::NoPen);
    for (size_t i = 0; i < balls_.size(); ++i) {
        const Particle& b = balls_[i];
        const double start = -height * (0.3 + 0.7 * -b.at.y());
        const double fall = std::min(1.0, t * (0.6 + b.speed * 0.6));
        const double rest = -(b.phase * 5 + 1.5);
        const QPointF at(b.at.x() * width * 0.8, start + (rest - start) * fall * fall);
        QColor c = color;
        c.setAlphaF(0.55 + 0.4 * t);
        p.setBrush(c);
        p.save();
        p.translate(at);
        p.rotate(turn_[i]);
        const double r = (0.5 + 0.5 * b.phase) * 2.6;
        p.drawEllipse(QPointF(), r, r * squash_[i]);
        p.restore();
    }
}
