/*
 * Plays one effect at a time as a stretch of a single timeline, with frame 1 as the resting place.
 * Frame scripts loop the sustained part of glow, steam and flames and send the end of a stretch
 * back to frame 1. On a tick the base class moves the frame, then the particle children are shown,
 * placed and faded to match it; glow, flames and flashes are painted directly. One strength curve,
 * read from the frame number, serves both the particles and the painting, so script frames and
 * curve limits must change together.
 */
#include "bench/EffectClip.h"

#include "bench/EffectParticle.h"
#include "platform/gui/CrispBlit.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

namespace {

// Where each stretch begins.
constexpr int kGlow = 2, kSmoke = 44, kDet = 142, kLDet = 158, kE1 = 194, kE2 = 237;

// Both ends can come up, but rounding gives them half the chance of a frame between them.
int randomFrame(int from, int to) {
    return static_cast<int>(
        std::round(from + (to - from) * QRandomGenerator::global()->generateDouble()));
}

QColor faded(QColor c, double alpha) {
    c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return c;
}

} // namespace

EffectClip::EffectClip() : Clip("iEffect", kFrames) {
    touchEnabled = false;
    setLabel("Glow", kGlow);
    setLabel("Smoke", kSmoke);
    setLabel("Det", kDet);
    setLabel("LDet", kLDet);
    setLabel("E1", kE1);
    setLabel("E2", kE2);
    setScript(1, [this] { stop(); });
    // The glow burns on by jumping back to a random frame from 15 to 29. Frames 32 to 43 fade it
    // out, so the clip has to be sent past 31 to end it; the script at 43 then returns it to rest.
    setScript(31, [this] { gotoAndPlay(randomFrame(15, 29)); });
    setScript(43, [this] { gotoAndStop(1); });
    setScript(121, [this] { gotoAndPlay(64); });
    setScript(141, [this] { gotoAndStop(1); });
    setScript(157, [this] { gotoAndStop(1); });
    setScript(193, [this] { gotoAndStop(1); });
    setScript(224, [this] { gotoAndPlay(randomFrame(208, 222)); });
    setScript(236, [this] { gotoAndStop(1); });
    setScript(275, [this] { gotoAndPlay(randomFrame(270, 275)); });
    setScript(287, [this] { gotoAndStop(1); });
    for (int i = 0; i < 7; ++i) {
        steam_.push_back(std::make_shared<EffectParticle>(EffectParticle::Kind::Smoke, i * 0.9));
        // The sparks fan out around straight up, since y grows downward: i = 3 gives -90 degrees,
        // and i = 0 and 6 lie about 65 degrees to either side.
        sparks_.push_back(std::make_shared<EffectParticle>(EffectParticle::Kind::SmokeStar,
                                                           -M_PI / 2 + (i - 3) * 0.38));
        drops_.push_back(std::make_shared<EffectParticle>(EffectParticle::Kind::WaterExp, 0));
    }
    for (const auto* set : {&steam_, &sparks_, &drops_})
        for (const auto& particle : *set) {
            particle->visible = false;
            addChild(particle);
        }
    setPainter([this](QPainter& p, int frame) { draw(p, frame); }, QRectF(-120, -260, 240, 300));
}

// The base goes first so that the particles match the frame just reached, not the one before.
void EffectClip::advance() {
    Clip::advance();
    showParticles();
}

void EffectClip::showParticles() {
    const int f = currentFrame();
    // The second detonation shares the steam of the smoke stretch and adds drops to the sparks.
    const bool steam = (f >= kSmoke && f < kDet) || (f >= kLDet && f < kE1);
    const bool sparks = f >= kDet && f < kE1;
    const bool drops = f >= kLDet && f < kE1;
    const double strength = fade(f);
    auto show = [this, strength](const std::vector<std::shared_ptr<EffectParticle>>& set, bool on,
                                 double y) {
        for (size_t i = 0; i < set.size(); ++i) {
            EffectParticle& particle = *set[i];
            // Restarts a particle just as it turns from hidden to shown; doing so on each tick
            // would hold it at its beginning.
            if (on && !particle.visible) particle.gotoAndPlay(1);
            particle.visible = on;
            // Spreads a set of seven over half the vessel's width: at width 100, i = 0 stands at
            // -25 and i = 6 at 25. The 3 and 6 depend on that set size.
            particle.x = (static_cast<double>(i) - 3) / 6 * width * 0.5;
            particle.y = y;
            // Sparks are left out because they pick a random alpha of their own when they start,
            // which this would overwrite.
            if (particle.kind == EffectParticle::Kind::Smoke) particle.alpha = strength;
        }
    };
    show(steam_, steam, mouthY);
    show(sparks_, sparks, mouthY * 0.5);
    show(drops_, drops, mouthY);
}

// How strong the running stretch is now: rising in, full, then fading out.
double EffectClip::fade(int f) const {
    // The first frame is already faintly visible and the end frame is zero. For the glow, frame 2
    // gives 1/14, frames 15 to 32 give 1, frame 38 gives 5/11 and frame 43 gives 0.
    auto ramp = [](int f, int from, int full, int out, int end) {
        if (f < full) return double(f - from + 1) / (full - from + 1);
        if (f < out) return 1.0;
        return std::max(0.0, double(end - f) / (end - out));
    };
    // Tested from the latest stretch down, so the first match is the stretch that holds the frame.
    if (f >= kE2) return ramp(f, kE2, kE2 + 8, 276, 287);
    if (f >= kE1) return ramp(f, kE1, kE1 + 8, 225, 236);
    if (f >= kLDet) return ramp(f, kLDet, kLDet + 2, kLDet + 12, 193);
    if (f >= kDet) return ramp(f, kDet, kDet + 1, kDet + 4, 157);
    if (f >= kSmoke) return ramp(f, kSmoke, kSmoke + 14, 122, 141);
    if (f >= kGlow) return ramp(f, kGlow, 15, 32, 43);
    return 0;
}

void EffectClip::draw(QPainter& p, int f) const {
    if (f <= 1) return;
    const double strength = fade(f);
    p.setPen(Qt::NoPen);
    // Smoke frames match no branch, as the steam particles are their whole picture.
    if (f < kSmoke) drawGlow(p, strength);
    else if (f >= kE2)
        drawFlames(p, strength, 1.6);
    else if (f >= kE1)
        drawFlames(p, strength, 1);
    else if (f >= kLDet)
        drawFlash(p, (f - kLDet) / 35.0, 1.5);
    else if (f >= kDet)
        drawFlash(p, (f - kDet) / 15.0, 1);
}

void EffectClip::drawGlow(QPainter& p, double strength) const {
    const double flicker = 0.85 + 0.15 * std::sin(currentFrame() * 1.7);
    const double r = width * 0.85;
    const QRectF box(-r, mouthY * 0.35 - r * 0.9, 2 * r, 1.8 * r);
    const double scale = deviceScale(p);
    // Strength and flicker stay out of this test: they change from frame to frame and are applied
    // as opacity below, so the gradient need not be painted again for them.
    if (glow_.isNull() || glowColor_ != color.rgb() || std::abs(glowScale_ - scale) > 0.01) {
        // The glow at full strength, made once for its colour and scale.
        glowColor_ = color.rgb();
        glowScale_ = scale;
        glow_ = paintedPicture(box, scale, [&](QPainter& lp) {
            QRadialGradient glow(box.center(), r);
            glow.setColorAt(0, faded(color.lighter(140), 0.75));
            glow.setColorAt(0.45, faded(color, 0.4));
            glow.setColorAt(1, faded(color, 0));
            lp.setPen(Qt::NoPen);
            lp.setBrush(glow);
            lp.drawEllipse(box);
        });
    }
    p.setOpacity(p.opacity() * std::clamp(strength * flicker, 0.0, 1.0));
    drawCrisp(p, box, glow_);
}

void EffectClip::drawFlames(QPainter& p, double strength, double size) const {
    const int f = currentFrame();
    const double h = (70 + 22 * std::sin(f * 0.8)) * size;
    const double w = width * 0.28 * size;
    // Three nested tongues are painted from the outside in, at 1, 0.72 and 0.44 of the full
    // height, so the pale core of the last one ends on top.
    for (int k = 0; k < 3; ++k) {
        const double sway = std::sin(f * 0.55 + k * 2.1) * 7 * size;
        const double part = 1 - k * 0.28;
        QPainterPath tongue;
        tongue.moveTo(-w * part, mouthY + 6);
        tongue.cubicTo(-w * part * 1.2, mouthY - h * part * 0.5, sway, mouthY - h * part * 0.7,
                       sway, mouthY - h * part);
        tongue.cubicTo(sway, mouthY - h * part * 0.7, w * part * 1.2, mouthY - h * part * 0.5,
                       w * part, mouthY + 6);
        tongue.closeSubpath();
        QLinearGradient fill(0, mouthY, 0, mouthY - h * part);
        fill.setColorAt(0,
                        faded(k == 2 ? QColor(255, 250, 220) : color.lighter(130), 0.9 * strength));
        fill.setColorAt(0.6, faded(color, 0.7 * strength));
        fill.setColorAt(1, faded(color.darker(120), 0));
        p.setBrush(fill);
        p.drawPath(tongue);
    }
}

// The radius grows from 30 to 160 times size while the opacity falls to zero at t = 1, so the
// return to the idle frame makes no visible jump.
void EffectClip::drawFlash(QPainter& p, double t, double size) const {
    const QPointF centre(0, mouthY * 0.5);
    const double r = (30 + t * 130) * size;
    QRadialGradient flash(centre, r);
    flash.setColorAt(0, faded(QColor(255, 255, 235), (1 - t) * 0.95));
    flash.setColorAt(0.35, faded(QColor(255, 200, 90), (1 - t) * 0.7));
    flash.setColorAt(1, faded(QColor(255, 120, 40), 0));
    p.setBrush(flash);
    p.drawEllipse(centre, r, r);
    // Without this the ring would be filled with the flash gradient a second time.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(faded(QColor(255, 255, 255), (1 - t) * 0.6), 3 * size));
    p.drawEllipse(centre, r * 0.8, r * 0.8 * 0.9);
}
