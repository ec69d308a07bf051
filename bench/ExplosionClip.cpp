/*
 * Plays a bursting vessel along one timeline, with frame 1 as the idle state, frames 2 to 14 for a
 * normal burst and 15 to 30 for a gas one. The frame number is the state: advance() reads it after
 * the base class has moved on, then shows the remains and launches or hides the shards, while
 * draw() paints the fireball from the same number. A caller starts a burst by playing from kNormal
 * or kGas.
 */
#include "bench/ExplosionClip.h"

#include "bench/EffectParticle.h"
#include "platform/gui/SvgArt.h"

#include <cmath>

ExplosionClip::ExplosionClip(double width) : Clip("iExp", kGasEnd), width_(width) {
    touchEnabled = false;
    remains_ = std::make_shared<ArtObject>("remains", "vessels", "expRemains",
                                           QSizeF(width * 1.5, width * 0.45));
    // Pressed, the remains start the sweep, as the broom does.
    remains_->touchEnabled = true;
    remains_->y = 2;
    addChild(remains_);
    // The shards fan out 0.33 rad apart about straight up (-pi/2): i = 4 flies up, i = 0 and i = 8
    // lean 1.32 rad to either side.
    for (int i = 0; i < 9; ++i) {
        auto shard = std::make_shared<EffectParticle>(EffectParticle::Kind::SmokeStar,
                                                      -M_PI / 2 + (i - 4) * 0.33);
        shard->y = -40;
        shards_.push_back(shard);
        addChild(shard);
    }
    // Without this stop a normal burst would run on into the gas frames, which begin at 15.
    setScript(kNormalEnd, [this] { stop(); });
    setScript(kGasEnd, [this] { stop(); });
    setPainter([this](QPainter& p, int frame) { draw(p, frame); }, QRectF(-160, -260, 320, 300));
    gotoAndStop(1);
}

void ExplosionClip::advance() {
    Clip::advance();
    const int f = currentFrame();
    remains_->visible = f >= kNormal;
    remains_->element = isGas() ? "expGasRemains" : "expRemains";
    const bool flying = (f >= kNormal && f < kNormalEnd) || (f >= kGas && f < kGasEnd);
    for (const auto& shard : shards_) {
        // The shard's old visibility tells whether flight has just begun, so this test must come
        // before the next line overwrites it; otherwise the shards would never restart.
        if (flying && !shard->visible) shard->gotoAndPlay(1);
        shard->visible = flying;
    }
}

void ExplosionClip::draw(QPainter& p, int f) const {
    if (f < kNormal) return;
    const bool gas = isGas();
    const int start = gas ? kGas : kNormal;
    const int length = gas ? kGasEnd - kGas : kNormalEnd - kNormal;
    // Runs from 0 on the first frame to 1 on the end frame, where nothing is painted: normal frame
    // 8 gives 6 / 12 = 0.5 and a radius of 1.2 widths.
    const double t = double(f - start) / length;
    if (t >= 1) return;
    const double r = width_ * (0.4 + t * (gas ? 2.4 : 1.6));
    const QPointF centre(0, -width_ * 0.5);
    QRadialGradient ball(centre, r);
    auto tone = [t](int red, int green, int blue, double a) {
        QColor c(red, green, blue);
        c.setAlphaF(std::clamp(a * (1 - t), 0.0, 1.0));
        return c;
    };
    ball.setColorAt(0, tone(255, 255, 240, 1));
    ball.setColorAt(0.3, gas ? tone(255, 170, 60, 0.9) : tone(220, 240, 255, 0.8));
    ball.setColorAt(1, tone(255, 90, 30, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(centre, r, r * 0.9);
}
