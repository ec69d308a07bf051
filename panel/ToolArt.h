#pragma once

#include <QPainter>

// The hand tools' effects drawn in code, one function a particle, each a function of the
// particle's frame. Every drawing is centred on the tool's point (0, 0), stage units.
namespace ToolArt {

// A flame tongue: frames 1 to 9 flare up, 10 to 19 flicker.
void flameTongue(QPainter& p, int frame);
// A wisp of smoke where the flame went out, frames 1 to 41.
void putOutWisp(QPainter& p, int frame);
// A fireball swelling and fading, frames 1 to 20.
void blastBall(QPainter& p, int frame);
// The white-hot glow of a flame fed pure oxygen, frames 1 to 13.
void strongGlow(QPainter& p, int frame);
// A puff of smoke rising off the flame, frames 1 to 78 (rising from 35 on).
void flameSmoke(QPainter& p, int frame);
// A cold puff of spray, frames 1 to 19, fanning out downward.
void sprayPuff(QPainter& p, int frame);

} // namespace ToolArt
