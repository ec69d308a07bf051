#pragma once

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Stage;

// A colour transform: each channel multiplied by its factor (1 keeps the colour).
struct ColorTint {
    double red = 1, green = 1, blue = 1;
    bool isIdentity() const { return red == 1 && green == 1 && blue == 1; }
    bool operator==(const ColorTint&) const = default;
};

// What a touch or mouse listener is told.
struct TouchEvent {
    int id = 0;       // touch point; the mouse is touch 0
    QPointF stagePos; // in stage units
    class DisplayObject* target = nullptr;
};

enum class TouchKind { Begin, Move, End, Press, Release, Click };

// A node of the display tree: placement, look, ordered children, hit tests and listeners.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    using Ptr = std::shared_ptr<DisplayObject>;
    using Listener = std::function<void(const TouchEvent&)>;

    explicit DisplayObject(std::string name = {});
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    std::string name;
    double x = 0, y = 0;
    double rotation = 0; // degrees, clockwise
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    bool visible = true;
    ColorTint tint;
    double blur = 0; // radius in local units
    bool touchEnabled = true;
    bool touchChildren = true;

    // Children, bottom to top.
    const std::vector<Ptr>& children() const { return children_; }
    DisplayObject* parent() const { return parent_; }
    void addChild(const Ptr& child);
    void addChildAt(const Ptr& child, size_t index);
    void removeChild(const Ptr& child);
    void removeFromParent();
    void moveToTop(const Ptr& child);
    bool contains(const DisplayObject* descendant) const;

    // The first descendant (depth first, bottom to top) with that name.
    DisplayObject* find(const std::string& childName) const;
    // A direct child with that name.
    DisplayObject* child(const std::string& childName) const;
    template <typename T> T* childAs(const std::string& childName) const {
        return dynamic_cast<T*>(find(childName));
    }

    QTransform localTransform() const; // own space to parent space
    QTransform stageTransform() const; // own space to stage space
    QPointF localToStage(QPointF p) const { return stageTransform().map(p); }
    QPointF stageToLocal(QPointF p) const { return stageTransform().inverted().map(p); }

    // Bounds of own drawing and all visible children, in own space (empty when none).
    QRectF contentBounds() const;
    // The same bounds mapped into the space of another object (the stage when none).
    QRectF bounds(const DisplayObject* space = nullptr) const;
    bool hitTestPoint(QPointF stagePos) const;
    bool hitTestObject(const DisplayObject& other) const;
    // Visible and every ancestor visible.
    bool isShown() const;

    void on(TouchKind kind, Listener listener);
    void clearListeners(TouchKind kind);
    void dispatch(TouchKind kind, const TouchEvent& event);

    // Own drawing in own space; children are drawn on top by the renderer.
    virtual void paint(QPainter&) const {}
    // Bounds of own drawing in own space; empty for none.
    virtual QRectF ownBounds() const { return {}; }
    // One tick of the frame loop (clips advance here).
    virtual void advance() {}

    Stage* stage() const;

  private:
    std::vector<Ptr> children_;
    DisplayObject* parent_ = nullptr;
    std::vector<std::pair<TouchKind, Listener>> listeners_;
};
