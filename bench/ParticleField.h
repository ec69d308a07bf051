#pragma once

#include <QColor>
#include <QPointF>
#include <QRandomGenerator>
#include <algorithm>
#include <vector>

// Small particles that live inside a band: bubbles rising, precipitate settling.
struct Particle {
    QPointF at;       // stage units, in the band's space
    double size = 2;  // stage units
    double speed = 1; // stage units a frame
    double phase = 0; // 0 to 1
};

// A fixed scatter of particles over a box, the same for the same seed.
inline std::vector<Particle> scatter(int count, double width, double height, quint32 seed) {
    QRandomGenerator rng(seed);
    std::vector<Particle> out;
    out.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out.push_back(
            {QPointF((rng.generateDouble() - 0.5) * width, -rng.generateDouble() * height),
             1 + rng.generateDouble() * 2.2, 0.4 + rng.generateDouble() * 0.9,
             rng.generateDouble()});
    return out;
}
