#include "platform/gui/Accelerometer.h"

#include <QAccelerometer>
#include <QSensor>
#include <algorithm>

Accelerometer::Accelerometer() = default;
Accelerometer::~Accelerometer() = default;

namespace {

constexpr double kKeyTilt = 0.5; // g
// Level readings after the last arrow is let go, enough for a smoothed tilt to come to rest.
constexpr int kSettleFrames = 60;

} // namespace

std::optional<Accelerometer::Arrow> Accelerometer::arrowNamed(const std::string& name) {
    if (name == "Left") return Arrow::Left;
    if (name == "Right") return Arrow::Right;
    if (name == "Up") return Arrow::Up;
    if (name == "Down") return Arrow::Down;
    return std::nullopt;
}

void Accelerometer::key(Arrow arrow, bool pressed) {
    held_[static_cast<size_t>(arrow)] = pressed;
}

void Accelerometer::frame() {
    auto held = [this](Arrow a) { return held_[static_cast<size_t>(a)] ? 1.0 : 0.0; };
    // The bench slides toward the edge an arrow lowers: the readings' signs are those of a
    // device tipped that way (the bench moves opposite to a reading along x, with it along y).
    const double x = kKeyTilt * (held(Arrow::Left) - held(Arrow::Right));
    const double y = kKeyTilt * (held(Arrow::Down) - held(Arrow::Up));
    const bool anyHeld = std::find(held_.begin(), held_.end(), true) != held_.end();
    if (anyHeld) settling_ = kSettleFrames;
    else if (settling_ > 0)
        --settling_;
    else
        return;
    reading(x, y);
}

bool Accelerometer::startSensor() {
    // Desktop builds of Qt offer a stand-in sensor that always reads an upright device.
    const auto ids = QSensor::sensorsForType(QAccelerometer::sensorType);
    const bool real = std::any_of(ids.begin(), ids.end(),
                                  [](const QByteArray& id) { return !id.startsWith("dummy"); });
    if (!real) return false;
    auto sensor = std::make_unique<QAccelerometer>();
    QAccelerometer* raw = sensor.get();
    QObject::connect(raw, &QSensor::readingChanged, [this, raw] {
        constexpr double kGravity = 9.80665;
        const QAccelerometerReading* r = raw->reading();
        if (r) reading(r->x() / kGravity, r->y() / kGravity);
    });
    if (!raw->start()) return false;
    sensor_ = std::move(sensor);
    return true;
}
