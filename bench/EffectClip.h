#pragma once

#include "platform/gui/Clip.h"

#include <QImage>

#include <memory>
#include <vector>

class EffectParticle;

// The container-wide effect: glow, steam, the two detonations and two kinds of flames, each
// a stretch of frames from a label of its name; frame 1 is idle.
class EffectClip : public Clip {
  public:
    static constexpr int kFrames = 287;

    EffectClip();

    QColor color = QColor(255, 170, 60); // the burning colour that tints glow and flames
    double mouthY = -110;                // where the vessel opens, stage units
    double width = 100;                  // of the vessel, stage units

    bool idle() const { return currentFrame() == 1; }
    // Each stretch's random loops as the clip enters their frames.
    void advance() override;

  private:
    void draw(QPainter& p, int frame) const;
    void drawGlow(QPainter& p, double strength) const;
    void drawFlames(QPainter& p, double strength, double size) const;
    void drawFlash(QPainter& p, double t, double size) const;
    double fade(int frame) const;
    void showParticles();

    std::vector<std::shared_ptr<EffectParticle>> steam_, sparks_, drops_;
    mutable QImage glow_; // the glow at full strength
    mutable QRgb glowColor_ = 0;
    mutable double glowScale_ = 0;
};
