#pragma once

#include <QPaintDevice>
#include <QPainter>
#include <memory>

class QPaintEngine;

// A paint device that draws nothing and keeps a hash of every drawing call made on it, so
// that two drawings can be told apart without rasterising either.
class PaintFingerprint : public QPaintDevice {
  public:
    PaintFingerprint();
    ~PaintFingerprint() override;

    // The hash of what `draw` paints; one device hashes any number of drawings in turn.
    template <typename Draw> size_t of(const Draw& draw) {
        restart();
        {
            QPainter painter(this);
            draw(painter);
        }
        return hash();
    }

    size_t hash() const;
    QPaintEngine* paintEngine() const override;

  protected:
    void restart();
    int metric(PaintDeviceMetric metric) const override;

  private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};
