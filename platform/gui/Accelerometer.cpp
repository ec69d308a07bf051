#include "platform/gui/Accelerometer.h"

#include <QAccelerometer>
#include <QSensor>
#include <algorithm>

Accelerometer::Accelerometer() = default;
Accelerometer::~Accelerometer() = default;

void Accelerometer::key(int dx, int dy, bool pressed) {
    constexpr double kTilt = 0.5;
    if (dx) keyX_ = pressed ? dx * kTilt : 0;
    if (dy) keyY_ = pressed ? dy * kTilt : 0;
    reading(keyX_, keyY_);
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
