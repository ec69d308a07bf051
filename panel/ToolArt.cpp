/*
 * Paints the hand tools' effects from a frame number alone, so the same frame gives the same
 * picture and no state is kept. Each function turns the frame into a progress or a phase and
 * derives size, position and opacity from it. The two flames go through the bench's flame painter
 * with different looks; smoke and spray are built from soft gradient discs.
 */
#include "panel/ToolArt.h"

#include "bench/FlameArt.h"

#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

// The tool's flame, and the same tongue white-hot on pure oxygen (no core).
const FlameLook kToolFlame{
    {0.4, 0.75, 0.75, 0.75, QColor(255, 170, 60, 80), QColor(255, 120, 30, 0)},
    15.4,
    {{0, QColor(80, 130, 255, 230)},
     {0.2, QColor(255, 210, 100, 240)},
     {0.65, QColor(255, 140, 40, 220)},
     {1, QColor(255, 80, 20, 0)}},
    5.5,
    0.45,
    0.4,
    0,
    {{0, QColor(255, 250, 220, 210)}}};

const FlameLook kOxygenFlame{{24.0 / 70, 46.0 / 70, 46.0 / 70, 46.0 / 70,
                              QColor(235, 245, 255, 150), QColor(150, 190, 255, 0)},
                             15.4,
                             {{0, QColor(140, 190, 255, 240)},
                              {0.35, QColor(255, 255, 255, 250)},
                              {1, QColor(200, 220, 255, 0)}}};

// Sets the brush but not the pen, so callers switch the pen off first or each disc gets an
// outline.
void softDisc(QPainter& p, QPointF at, double radius, QColor centre, QColor edge) {
    QRadialGradient g(at, radius);
    g.setColorAt(0, centre);
    g.setColorAt(1, edge);
    p.setBrush(g);
    p.drawEllipse(at, radius, radius);
}

// The clamp lets callers pass fades that run below zero.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return c;
}

} // namespace

namespace ToolArt {

void flameTongue(QPainter& p, int frame) {
    const double grow = std::min(1.0, frame / 9.0);
    const double t = frame * 2 * M_PI / 10;
    // Each sine makes whole cycles in 10 frames, so frame 20 would look like frame 10 and a loop
    // from 19 back to 10 shows no jump. The height peaks below 58 * 1.13, about 65.5 units.
    const double h = 58 * grow * (1 + 0.09 * std::sin(3 * t) + 0.04 * std::sin(7 * t));
    FlameArt::draw(p, kToolFlame, h, 4 * std::sin(2 * t));
}

void putOutWisp(QPainter& p, int frame) {
    const double f = frame / 41.0;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const double rise = 10 + f * 60 + i * 12;
        const double sway = 6 * std::sin(f * 6 + i * 1.7);
        softDisc(p, QPointF(sway, -rise), 7 + f * 14 + i * 3,
                 withAlpha(QColor(170, 176, 184), 0.45 * (1 - f)), QColor(170, 176, 184, 0));
    }
    // The ember fades three times as fast as the smoke: at frame 14 the factor is 1 - 42 / 41,
    // below zero, and the clamp hides it from there on.
    p.setBrush(withAlpha(QColor(255, 120, 40), 0.8 * (1 - f * 3)));
    p.drawEllipse(QPointF(0, -2), 2.5, 2.5); // the last ember at the nozzle
}

void blastBall(QPainter& p, int frame) {
    const double f = frame / 20.0;
    // The square root makes the ball burst out fast and then slow: the radius is 65 at frame 5,
    // half the growth in a quarter of the time, and 100 at frame 20.
    const double r = 30 + 70 * std::sqrt(f);
    const QPointF centre(0, -r * 0.3);
    p.setPen(Qt::NoPen);
    QRadialGradient ball(centre, r);
    ball.setColorAt(0, withAlpha(QColor(255, 255, 235), 1 - f));
    ball.setColorAt(0.35, withAlpha(QColor(255, 200, 70), 0.95 * (1 - f)));
    ball.setColorAt(0.7, withAlpha(QColor(240, 100, 20), 0.6 * (1 - f)));
    ball.setColorAt(1, withAlpha(QColor(200, 60, 10), 0));
    p.setBrush(ball);
    p.drawEllipse(centre, r, r);
    // Sparks flung out from the middle.
    p.setBrush(withAlpha(QColor(255, 230, 160), 1 - f));
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * M_PI / 10 + 0.3;
        p.drawEllipse(QPointF(std::cos(a) * r * 1.2, -r * 0.3 + std::sin(a) * r), 2.5, 2.5);
    }
}

void strongGlow(QPainter& p, int frame) {
    const double pulse = 1 + 0.12 * std::sin(frame * 2 * M_PI / 9);
    // The height pulses every 9 frames, while the sway follows its own rhythm, which keeps the
    // flicker from looking regular.
    FlameArt::draw(p, kOxygenFlame, 70 * pulse, 2 * std::sin(frame * 1.3));
}

void flameSmoke(QPainter& p, int frame) {
    if (frame < 35) return;
    // Runs from 0 at frame 35 to 1 at frame 78. The sine in the opacity is zero at both ends, so
    // the puff fades in and out and is densest halfway.
    const double f = (frame - 35) / 43.0;
    p.setPen(Qt::NoPen);
    softDisc(p, QPointF(5 * std::sin(f * 5), -50 - f * 90), 8 + f * 20,
             withAlpha(QColor(120, 126, 134), 0.35 * std::sin(f * M_PI)), QColor(120, 126, 134, 0));
}

void sprayPuff(QPainter& p, int frame) {
    const double f = frame / 19.0;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // The four discs sit at -1.5, -0.5, 0.5 and 1.5 steps from the middle; the outer ones move
        // from about 4 units out to 17.55 at frame 19.
        const double spread = (i - 1.5) * 9 * (0.3 + f);
        softDisc(p, QPointF(spread, 8 + f * 70 + i * 4), 5 + f * 16,
                 withAlpha(QColor(225, 245, 255), 0.75 * (1 - f * 0.8)), QColor(180, 225, 255, 0));
    }
    p.setBrush(withAlpha(QColor(255, 255, 255), 0.9 * (1 - f)));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF((i - 1) * 12 * f, 14 + f * 60), 1.6, 1.6);
}

} // namespace ToolArt
