#pragma once

#include "platform/gui/DisplayObject.h"

#include <map>

class InputField;

// The root of the display tree, 1024 x 768 units. It dispatches touches (the mouse is touch 0,
// which also gives press, release and click), drags objects within a rectangle, runs the
// frame handlers and advances every playing clip once a tick.
class Stage : public DisplayObject {
  public:
    static constexpr double kWidth = 1024;
    static constexpr double kHeight = 768;

    using FrameHandler = std::function<void()>;
    using KeyHandler = std::function<void(const std::string& key, bool pressed)>;

    Stage();

    QRectF ownBounds() const override { return QRectF(0, 0, kWidth, kHeight); }

    void touchBegin(int id, QPointF pos);
    void touchMove(int id, QPointF pos);
    void touchEnd(int id, QPointF pos);
    QPointF pointer() const { return pointer_; }
    // The object a touch at that point would reach.
    DisplayObject* targetAt(QPointF pos);

    void startDrag(DisplayObject& object, bool lockCenter, QRectF within = {}, int touchId = 0);
    void stopDrag();

    // Handlers run once a tick in the order they were added; one added inside a handler
    // first runs on the next tick, one removed inside a handler does not run again.
    int addFrameHandler(FrameHandler handler);
    void removeFrameHandler(int id);
    // A handler that runs every tick until it returns true.
    int runUntil(std::function<bool()> step);
    void tick();
    long frameCount() const { return frames_; }

    void setFocus(InputField* field);
    InputField* focus() const { return focus_; }
    // Text typed and named keys ("Enter", "Backspace", "Escape", "Left", "Right", "Up", "Down").
    // A key goes to the field that has the keyboard, then to the key handlers; an Escape that
    // takes the keyboard from a field goes no further.
    void typeText(const QString& text);
    void key(const std::string& name, bool pressed = true);
    void onKey(KeyHandler handler) { keyHandlers_.push_back(std::move(handler)); }

  private:
    struct Drag {
        DisplayObject* object = nullptr;
        std::weak_ptr<DisplayObject> alive;
        QPointF offset;
        QRectF within;
        int touchId = 0;
    };
    struct Handler {
        int id;
        FrameHandler run;
    };

    void bubble(TouchKind kind, DisplayObject* target, const TouchEvent& event);
    void follow(QPointF pos);
    void advanceTree(DisplayObject& node);

    QPointF pointer_;
    std::map<int, std::weak_ptr<DisplayObject>> pressed_;
    Drag drag_;
    std::vector<Handler> handlers_;
    int nextHandler_ = 1;
    long frames_ = 0;
    // The children being advanced, each node's after its parent's: held for the pass, since a
    // frame script may change the tree, in one list that is not made anew for every node.
    std::vector<Ptr> advancing_;
    InputField* focus_ = nullptr;
    std::vector<KeyHandler> keyHandlers_;
};
