/*
 * Turns a run of QPainter calls into one number. QPainter takes its engine from paintEngine(); the
 * engine writes state changes and drawing calls to a QDataStream, whose device folds the bytes
 * into a hash and stores none of them. The hash covers everything since the last restart, so a
 * drawing is measured by restart, painting and then hash, in that order.
 */
#include "platform/gui/PaintFingerprint.h"

#include <QDataStream>
#include <QIODevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

namespace {

// Takes in bytes and keeps only a running hash of them.
class HashingDevice : public QIODevice {
  public:
    HashingDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    size_t hash = 0;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // The hash so far is the seed for the next bytes, so the order of the writes counts too.
        hash = qHashBits(data, static_cast<size_t>(size), hash);
        return size;
    }
};

} // namespace

// Writes each call and the state it is made in into a stream that hashes it; images count by
// their cache key, not their pixels.
class PaintFingerprint::Engine : public QPaintEngine {
  public:
    // With all features claimed, QPainter passes calls on as they are instead of emulating some
    // through simpler ones.
    Engine() : QPaintEngine(AllFeatures), out_(&bytes_) {}

    size_t hash() const { return bytes_.hash; }
    void restart() { bytes_.hash = 0; }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags flags = state.state();
        // The flags go first, so that the stream tells which of the optional fields follow.
        out_ << int(flags);
        if (flags & DirtyTransform) out_ << state.transform();
        if (flags & DirtyPen) out_ << state.pen();
        if (flags & DirtyBrush) out_ << state.brush();
        if (flags & DirtyBrushOrigin) out_ << state.brushOrigin();
        if (flags & DirtyFont) out_ << state.font();
        if (flags & DirtyOpacity) out_ << state.opacity();
        if (flags & DirtyCompositionMode) out_ << int(state.compositionMode());
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
            out_ << state.isClipEnabled() << int(state.clipOperation()) << state.clipPath()
                 << state.clipRegion();
    }

    // The leading letter keeps kinds of call apart even when their arguments write the same bytes.
    void drawPath(const QPainterPath& path) override { out_ << 'P' << path; }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        out_ << 'G' << int(mode);
        for (int i = 0; i < count; ++i) out_ << points[i];
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        // An equal picture built anew has another key, so it changes the hash although it looks
        // the same.
        out_ << 'X' << r << pm.cacheKey() << sr;
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        out_ << 'I' << r << image.cacheKey() << sr;
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        out_ << 'T' << p << item.text() << item.font();
    }

  private:
    HashingDevice bytes_;
    QDataStream out_;
};

PaintFingerprint::PaintFingerprint() : engine_(std::make_unique<Engine>()) {}

PaintFingerprint::~PaintFingerprint() = default;

size_t PaintFingerprint::hash() const {
    return engine_->hash();
}

void PaintFingerprint::restart() {
    engine_->restart();
}

QPaintEngine* PaintFingerprint::paintEngine() const {
    return engine_.get();
}

int PaintFingerprint::metric(PaintDeviceMetric metric) const {
    // Fixed size and resolution keep the measurement independent of the screen in use.
    switch (metric) {
    case PdmWidth:
        return 4096;
    case PdmHeight:
        return 4096;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects the ratio multiplied by this scale, so the bare scale means a ratio of 1.
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}
