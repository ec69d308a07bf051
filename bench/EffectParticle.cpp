/*
 * Animates one particle of an effect, its kind fixing the number of frames, the loop and the path.
 * The script on frame 1 rolls a random size and starting frame once, so that particles shown
 * together fall out of step. Drawing then works out position, size and opacity from the frame
 * number and the direction alone.
 */
#include "bench/EffectParticle.h"

#include "bench/ParticleSprite.h"

#include <QRandomGenerator>
#include <cmath>

namespace {

int framesOf(EffectParticle::Kind kind) {
    switch (kind) {
    case EffectParticle::Kind::Smoke:
        return 78;
    case EffectParticle::Kind::SmokeStar:
        return 36;
    case EffectParticle::Kind::WaterExp:
        return 27;
    }
    return 1;
}

const char* nameOf(EffectParticle::Kind kind) {
    switch (kind) {
    case EffectParticle::Kind::Smoke:
        return "Smoke";
    case EffectParticle::Kind::SmokeStar:
        return "SmokeStar";
    case EffectParticle::Kind::WaterExp:
        return "WaterExp";
    }
    return "";
}

double random01() {
    return QRandomGenerator::global()->generateDouble();
}

} // namespace

EffectParticle::EffectParticle(Kind kind, double direction)
    : Clip(nameOf(kind), framesOf(kind)), kind(kind), direction(direction) {
    touchEnabled = false;
    setScript(1, [this] { start(); });
    // Steam repeats its later part, frames 35 to 78, instead of starting again at the mouth.
    if (kind == Kind::Smoke) setScript(78, [this] { gotoAndPlay(35); });
    if (kind == Kind::WaterExp) setScript(27, [this] { stop(); });
    setPainter([this](QPainter& p, int frame) { draw(p, frame); }, QRectF(-80, -140, 160, 180));
}

void EffectParticle::start() {
    // The jump below can land on frame 1 itself, and the owner sends a particle back there when
    // showing it; neither may roll the values again.
    if (started_) return;
    started_ = true;
    switch (kind) {
    case Kind::Smoke:
        scaleX = 0.5 + 0.5 * random01();
        gotoAndPlay(static_cast<int>(std::round(35 * random01())) + 1);
        break;
    case Kind::SmokeStar:
        scaleX = 0.5 - 0.5 * random01();
        scaleY = 1.5 * scaleX;
        alpha = 0.2 + 0.8 * random01();
        gotoAndPlay(static_cast<int>(std::round(35 * random01())) + 1);
        break;
    case Kind::WaterExp:
        // A negative scale mirrors the path, which is drawn to the right, so drops fly to both
        // sides. The height takes the absolute value to stay the right way up.
        scaleX = 1 - 2 * random01();
        scaleY = std::abs(scaleX);
        gotoAndPlay(static_cast<int>(std::round(9 * random01())) + 1);
        break;
    }
}

void EffectParticle::draw(QPainter& p, int frame) const {
    switch (kind) {
    case Kind::Smoke: { // a puff of steam rising and spreading
        const double t = frame / 78.0;
        const QPointF at(std::sin(direction + t * 4) * 10 * t, -t * 110);
        QColor c = color;
        // Opacity peaks near frame 34 and reaches zero at about frame 68, so the jump from 78 back
        // to 35 happens while the puff is invisible.
        c.setAlphaF(0.42 * std::sin(std::min(1.0, t * 1.15) * M_PI));
        ParticleSprite::puff(p, at, 8 + t * 26, 0.8, c);
        break;
    }
    case Kind::SmokeStar: { // a spark flying out and cooling
        const double t = frame / 36.0;
        const QPointF at(std::cos(direction) * t * 120, std::sin(direction) * t * 120 + t * t * 40);
        QColor c = QColor(255, 230, 150);
        c.setAlphaF(1 - t);
        ParticleSprite::disc(p, at, 4, 4, c);
        c.setAlphaF((1 - t) * 0.35);
        ParticleSprite::disc(p, at, 9, 9, c);
        break;
    }
    case Kind::WaterExp: { // a drop thrown up and falling
        const double t = frame / 27.0;
        // The drop peaks about 15.6 units up near frame 9 and ends 40 below its start.
        const QPointF at(t * 70, -90 * t + 130 * t * t);
        QColor c = color;
        c.setAlphaF(0.75 * (1 - t * 0.6));
        ParticleSprite::disc(p, at, 3.2, 4.2, c);
        break;
    }
    }
}
