#pragma once

#include "platform/gui/DamageTracker.h"

#include <QRasterWindow>
#include <functional>
#include <optional>

class QSettings;
class Stage;
class Accelerometer;

// A desktop window showing the stage letterboxed into any size with its aspect kept, drawn at
// the screen's full resolution. Mouse and touch input reach the stage in stage units; the
// arrow keys tilt the bench (or move the caret of a field that has the keyboard), Escape goes
// to the stage's keys like any other, F11 toggles full screen and Ctrl+Q quits.
class StageWindow : public QRasterWindow {
  public:
    StageWindow(Stage& stage, Accelerometer& tilt);

    // Shows the window with the size, position and full screen kept in `settings`, and keeps
    // them there.
    void showPlaced(const QSettings& settings);
    void savePlacement(QSettings& settings) const;
    void toggleFullScreen();

    // Whether the app turns to a screen orientation: only the two landscape sides.
    static bool allowsOrientation(Qt::ScreenOrientation orientation);

    // Asks for a repaint of what changed on the stage since it was last drawn; nothing when
    // the stage is still.
    void refresh();

    // Called once, when the first frame has been drawn.
    std::function<void()> onFirstFrame;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void touchEvent(QTouchEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    // Shrinks the window, keeping its shape, to fit its screen, and moves it within the
    // screen when it stands at a place of its own (`placed`), not where the desktop put it.
    void fitOnScreen(bool placed);
    QTransform stageToWindow() const;
    // Stage units to the window's pixels.
    QTransform stageToDevice() const;
    QPointF toStage(QPointF windowPos) const;
    void arrowKey(int key, bool pressed);
    // The window area that the stage areas cover, with a pixel round them for smoothing.
    QRegion toWindow(const std::vector<QRectF>& stageAreas) const;
    bool windowKey(const QKeyEvent& e);
    static const char* caretKeyName(int key);
    // Whether a mouse event is the finger's: the left button's, pressed, let go or held while
    // it moves, and not one made up from a touch.
    static bool isFinger(const QMouseEvent& e, bool moving);

    Stage& stage_;
    Accelerometer& tilt_;
    std::optional<int> primaryFinger_; // the finger that stands for the mouse
    DamageTracker damage_;
    QRect normalGeometry_; // the place to come back to from full screen
};
