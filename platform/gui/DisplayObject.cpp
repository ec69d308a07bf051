/*
 * Keeps a tree of placed objects and works out where they are, what they cover and which listeners
 * a touch reaches. A parent owns its children through shared pointers while a child holds a plain
 * pointer back, so each change to children_ goes together with one to parent_. Geometry rests on
 * localTransform: stage positions multiply it up through the parents, bounds gather it down
 * through the visible children.
 */
#include "platform/gui/DisplayObject.h"

#include "platform/gui/Stage.h"

#include <algorithm>

DisplayObject::DisplayObject(std::string name) : name(std::move(name)) {}

DisplayObject::~DisplayObject() {
    // A child that is also held elsewhere outlives this object, so its back pointer must not
    // dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

void DisplayObject::addChild(const Ptr& child) {
    addChildAt(child, children_.size());
}

void DisplayObject::addChildAt(const Ptr& child, size_t index) {
    if (!child || child.get() == this) return;
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a copy on purpose
    Ptr keep = child; // removing from the old parent must not free it
    keep->removeFromParent();
    keep->parent_ = this;
    // The index is clamped after the removal, which may have shortened this very list: addChild on
    // one of three present children passes 3, two are left, and 3 becomes 2, the top.
    children_.insert(
        children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), keep);
}

void DisplayObject::removeChild(const Ptr& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    (*it)->parent_ = nullptr;
    children_.erase(it);
}

void DisplayObject::removeFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const Ptr& p) { return p.get() == this; });
    // Cleared before the erase, which may drop the last shared pointer and destroy this object; no
    // member may be touched after it.
    parent_ = nullptr;
    if (it != siblings.end()) siblings.erase(it);
}

void DisplayObject::moveToTop(const Ptr& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The children above move down one place and keep their order: A, B, C with A moved gives B,
    // C, A.
    std::rotate(it, it + 1, children_.end());
}

bool DisplayObject::contains(const DisplayObject* descendant) const {
    // The walk starts at the descendant itself, so an object contains itself, and null gives
    // false.
    for (const DisplayObject* p = descendant; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

DisplayObject* DisplayObject::child(const std::string& childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

DisplayObject* DisplayObject::find(const std::string& childName) const {
    for (const auto& c : children_) {
        if (c->name == childName) return c.get();
        if (DisplayObject* deeper = c->find(childName)) return deeper;
    }
    return nullptr;
}

QTransform DisplayObject::localTransform() const {
    QTransform t;
    // Qt applies the last of these calls first: a point is scaled, then rotated, then moved. With
    // x 10, scaleX 2 and no rotation, local 3 lands at 16.
    t.translate(x, y);
    t.rotate(rotation);
    t.scale(scaleX, scaleY);
    return t;
}

QTransform DisplayObject::stageTransform() const {
    QTransform t = localTransform();
    // In a Qt product the left factor applies first, so ancestors are added on the right.
    for (const DisplayObject* p = parent_; p; p = p->parent_) t = t * p->localTransform();
    return t;
}

QRectF DisplayObject::contentBounds() const {
    QRectF box = ownBounds();
    for (const auto& c : children_) {
        if (!c->visible) continue;
        const QRectF inner = c->contentBounds();
        if (inner.isNull()) continue;
        const QRectF mapped = c->localTransform().mapRect(inner);
        box = box.isNull() ? mapped : box.united(mapped);
    }
    return box;
}

QRectF DisplayObject::bounds(const DisplayObject* space) const {
    const QRectF box = contentBounds();
    if (box.isNull()) return {};
    QTransform toSpace = stageTransform();
    if (space) toSpace = toSpace * space->stageTransform().inverted();
    return toSpace.mapRect(box);
}

bool DisplayObject::hitTestPoint(QPointF stagePos) const {
    // This is the upright box around the object, so a rotated object is also hit in the box's
    // empty corners.
    const QRectF box = bounds();
    return !box.isNull() && box.contains(stagePos);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    const QRectF a = bounds(), b = other.bounds();
    return !a.isNull() && !b.isNull() && a.intersects(b);
}

bool DisplayObject::isShown() const {
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (!p->visible) return false;
    return true;
}

void DisplayObject::on(TouchKind kind, Listener listener) {
    listeners_.emplace_back(kind, std::move(listener));
}

void DisplayObject::clearListeners(TouchKind kind) {
    std::erase_if(listeners_, [kind](const auto& l) { return l.first == kind; });
}

void DisplayObject::dispatch(TouchKind kind, const TouchEvent& event) {
    // A listener may add or remove listeners: call a copy.
    const auto listeners = listeners_;
    for (const auto& [k, listener] : listeners)
        if (k == kind) listener(event);
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    // Null when the topmost ancestor is not a Stage, as in a tree not yet added to one.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}
