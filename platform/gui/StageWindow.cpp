#include "platform/gui/StageWindow.h"

#include "platform/gui/Accelerometer.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTouchEvent>
#include <algorithm>
#include <utility>

StageWindow::StageWindow(Stage& stage, Accelerometer& tilt) : stage_(stage), tilt_(tilt) {
    setTitle("Corvane");
    setMinimumSize(QSize(512, 384));
    resize(1024, 768);
    reportContentOrientationChange(Qt::LandscapeOrientation);
    // The stage turns with the device between the two landscape sides only.
    if (QScreen* s = screen()) {
        QObject::connect(s, &QScreen::orientationChanged, this, [this](Qt::ScreenOrientation o) {
            if (allowsOrientation(o)) reportContentOrientationChange(o);
        });
    }
}

void StageWindow::showPlaced(const QSettings& settings) {
    const QRect kept = settings.value("window/geometry").toRect();
    // A place on a screen that is gone keeps its size and lets the desktop place it.
    const bool placed = kept.isValid() && QGuiApplication::screenAt(kept.center());
    if (placed) setGeometry(kept);
    else if (kept.isValid())
        resize(kept.size());
    fitOnScreen(placed);
    normalGeometry_ = geometry();
    if (settings.value("window/fullScreen").toBool()) showFullScreen();
    else
        show();
}

void StageWindow::fitOnScreen(bool placed) {
    create(); // the frame is known once the window is
    const QScreen* on = screen();
    if (!on) return;
    const QRect room = on->availableGeometry().marginsRemoved(frameMargins());
    QRect place = geometry();
    if (place.width() > room.width() || place.height() > room.height())
        place.setSize(place.size().scaled(room.size(), Qt::KeepAspectRatio));
    if (!placed) {
        // The desktop places it.
        if (place.size() != size()) resize(place.size());
        return;
    }
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() - place.height() + 1));
    if (place != geometry()) setGeometry(place);
}

void StageWindow::savePlacement(QSettings& settings) const {
    // The state, not the visibility: the window may already be closed when the app quits.
    const bool full = windowStates() & Qt::WindowFullScreen;
    settings.setValue("window/geometry", full ? normalGeometry_ : geometry());
    settings.setValue("window/fullScreen", full);
}

void StageWindow::toggleFullScreen() {
    if (windowStates() & Qt::WindowFullScreen) {
        showNormal();
        setGeometry(normalGeometry_);
        return;
    }
    normalGeometry_ = geometry();
    showFullScreen();
}

bool StageWindow::allowsOrientation(Qt::ScreenOrientation orientation) {
    return orientation == Qt::LandscapeOrientation ||
           orientation == Qt::InvertedLandscapeOrientation;
}

QTransform StageWindow::stageToWindow() const {
    const double scale = std::min(width() / Stage::kWidth, height() / Stage::kHeight);
    QTransform t;
    t.translate((width() - Stage::kWidth * scale) / 2, (height() - Stage::kHeight * scale) / 2);
    t.scale(scale, scale);
    return t;
}

QPointF StageWindow::toStage(QPointF windowPos) const {
    return stageToWindow().inverted().map(windowPos);
}

QRegion StageWindow::toWindow(const std::vector<QRectF>& stageAreas) const {
    return DamageTracker::region(stageAreas, stageToWindow(), QRect(QPoint(), size()));
}

QTransform StageWindow::stageToDevice() const {
    const double ratio = devicePixelRatio();
    return stageToWindow() * QTransform::fromScale(ratio, ratio);
}

void StageWindow::refresh() {
    const QRegion changed = toWindow(damage_.changes(stage_, stageToDevice()));
    if (!changed.isEmpty()) update(changed);
}

void StageWindow::paintEvent(QPaintEvent* e) {
    // Whatever changed since the last look and lies outside this paint is painted next.
    const QRegion later = toWindow(damage_.changes(stage_, stageToDevice())) - e->region();
    if (!later.isEmpty()) update(later);
    QPainter p(this);
    Renderer::paintRegion(p, stage_, e->region(), stageToWindow());
    if (onFirstFrame) std::exchange(onFirstFrame, nullptr)();
}

// The other buttons do nothing.
bool StageWindow::isFinger(const QMouseEvent& e, bool moving) {
    const bool left = moving ? e.buttons().testFlag(Qt::LeftButton) : e.button() == Qt::LeftButton;
    return e.source() == Qt::MouseEventNotSynthesized && left;
}

void StageWindow::mousePressEvent(QMouseEvent* e) {
    if (isFinger(*e, false)) stage_.touchBegin(0, toStage(e->position()));
}

void StageWindow::mouseMoveEvent(QMouseEvent* e) {
    if (isFinger(*e, true)) stage_.touchMove(0, toStage(e->position()));
}

void StageWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (isFinger(*e, false)) stage_.touchEnd(0, toStage(e->position()));
}

void StageWindow::touchEvent(QTouchEvent* e) {
    // The first finger down is touch 0 and acts as the mouse until it lifts; the others keep
    // ids of their own.
    for (const QEventPoint& point : e->points()) {
        if (point.state() == QEventPoint::Pressed && !primaryFinger_) primaryFinger_ = point.id();
        const bool primary = primaryFinger_ == point.id();
        const int id = primary ? 0 : point.id() + 1;
        const QPointF pos = toStage(point.position());
        switch (point.state()) {
        case QEventPoint::Pressed:
            stage_.touchBegin(id, pos);
            break;
        case QEventPoint::Updated:
            stage_.touchMove(id, pos);
            break;
        case QEventPoint::Released:
            stage_.touchEnd(id, pos);
            if (primary) primaryFinger_.reset();
            break;
        default:
            break;
        }
    }
    e->accept();
}

void StageWindow::arrowKey(int key, bool pressed) {
    using Arrow = Accelerometer::Arrow;
    if (key == Qt::Key_Left) tilt_.key(Arrow::Left, pressed);
    else if (key == Qt::Key_Right)
        tilt_.key(Arrow::Right, pressed);
    else if (key == Qt::Key_Up)
        tilt_.key(Arrow::Up, pressed);
    else if (key == Qt::Key_Down)
        tilt_.key(Arrow::Down, pressed);
}

// The keys that move the caret of a text field, by the names the stage knows them by.
const char* StageWindow::caretKeyName(int key) {
    switch (key) {
    case Qt::Key_Left:
        return "Left";
    case Qt::Key_Right:
        return "Right";
    case Qt::Key_Home:
        return "Home";
    case Qt::Key_End:
        return "End";
    case Qt::Key_Delete:
        return "Delete";
    default:
        return nullptr;
    }
}

// The keys that work the window rather than the stage.
bool StageWindow::windowKey(const QKeyEvent& e) {
    if (e.matches(QKeySequence::Quit)) QGuiApplication::quit();
    else if (e.key() == Qt::Key_F11)
        toggleFullScreen();
    else
        return false;
    return true;
}

void StageWindow::keyPressEvent(QKeyEvent* e) {
    if (e->isAutoRepeat() || windowKey(*e)) return;
    // While a field has the keyboard the arrows are its caret's, not the tilt's.
    if (!stage_.focus()) arrowKey(e->key(), true);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) stage_.key("Enter");
    else if (e->key() == Qt::Key_Backspace)
        stage_.key("Backspace");
    else if (const char* caretKey = caretKeyName(e->key()))
        stage_.key(caretKey);
    else if (e->key() == Qt::Key_Escape)
        stage_.key("Escape");
    else if (!e->text().isEmpty() && e->text().at(0).isPrint())
        stage_.typeText(e->text());
}

void StageWindow::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) arrowKey(e->key(), false);
}
