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

    // The hash of what `draw` paints.
    template <typename Draw> static size_t of(const Draw& draw) {
        PaintFingerprint device;
        {
            QPainter painter(&device);
            draw(painter);
        }
        return device.hash();
    }

    size_t hash() const;
    QPaintEngine* paintEngine() const override;

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};
