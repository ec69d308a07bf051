/*
 * Acts as the root of the display tree: finds the object under a touch, sends events from it up
 * through its parents, moves a dragged object, advances the tree and the frame handlers on each
 * tick, and passes keys to the focused field. A touch arrives as begin, moves and end under one
 * id, and pressed_ keeps where it began so that the end can recognise a click. Touch 0 also sets
 * pointer_, from which startDrag measures, and alone yields Press, Release and Click.
 */
#include "platform/gui/Stage.h"

#include "platform/gui/TextField.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <algorithm>

namespace {

bool subtreeContains(const DisplayObject& o, QPointF local) {
    const QRectF box = o.contentBounds();
    return !box.isNull() && box.contains(local);
}

// The topmost object that takes a touch at the point. An object that takes no touches is
// transparent, though its children may take them; one that keeps its children's touches
// takes every touch on them itself.
DisplayObject* hitTest(DisplayObject& o, QPointF stagePos) {
    if (!o.visible) return nullptr;
    const QPointF local = o.stageToLocal(stagePos);
    if (!o.touchChildren) return o.touchEnabled && subtreeContains(o, local) ? &o : nullptr;
    const auto children = o.children();
    // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot read the reverse view
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (DisplayObject* hit = hitTest(**it, stagePos)) return hit;
    // Own drawing comes last because the children are painted over it.
    return o.touchEnabled && o.ownBounds().contains(local) ? &o : nullptr;
}

} // namespace

Stage::Stage() : DisplayObject("stage") {}

DisplayObject* Stage::targetAt(QPointF pos) {
    DisplayObject* hit = hitTest(*this, pos);
    // The stage stands in when nothing is hit, so a target is never null.
    return hit ? hit : this;
}

void Stage::bubble(TouchKind kind, DisplayObject* target, const TouchEvent& event) {
    // Keep every object on the way alive while its listeners run.
    std::vector<DisplayObject::Ptr> chain;
    // For an object that no shared pointer owns, weak_from_this gives null here where
    // shared_from_this would throw.
    for (DisplayObject* o = target; o; o = o->parent()) chain.push_back(o->weak_from_this().lock());
    for (DisplayObject* o = target; o;) {
        // Read before the listeners run, so that one removing its object from the tree does not
        // stop the event here.
        DisplayObject* next = o->parent();
        o->dispatch(kind, event);
        o = next;
    }
}

void Stage::touchBegin(int id, QPointF pos) {
    if (id == 0) pointer_ = pos;
    DisplayObject* target = targetAt(pos);
    // A touch gives the keys to the text field it lands on and takes them from any other.
    if (auto* field = dynamic_cast<InputField*>(target); field != focus_) setFocus(field);
    const TouchEvent event{id, pos, target};
    // An empty pointer stands for the stage; an object freed before the touch ends reads the same
    // way.
    pressed_[id] = target == this ? std::weak_ptr<DisplayObject>() : target->weak_from_this();
    bubble(TouchKind::Begin, target, event);
    // Looked up again, as the Begin listeners may have changed the tree.
    if (id == 0) bubble(TouchKind::Press, targetAt(pos), event);
}

void Stage::touchMove(int id, QPointF pos) {
    if (id == 0) pointer_ = pos;
    // The object moves before the lookup, so the target and the listeners go by its new place.
    if (drag_.object && drag_.touchId == id) follow(pos);
    DisplayObject* target = targetAt(pos);
    bubble(TouchKind::Move, target, {id, pos, target});
}

void Stage::touchEnd(int id, QPointF pos) {
    if (id == 0) pointer_ = pos;
    if (drag_.object && drag_.touchId == id) follow(pos);
    DisplayObject* target = targetAt(pos);
    const TouchEvent event{id, pos, target};
    bubble(TouchKind::End, target, event);
    if (id != 0) {
        pressed_.erase(id);
        return;
    }
    // The end's listeners may have changed what lies under the finger.
    DisplayObject* now = targetAt(pos);
    bubble(TouchKind::Release, now, {0, pos, now});
    auto pressedOn = pressed_[0].lock();
    pressed_.erase(0);
    DisplayObject* clicked = pressedOn ? pressedOn.get() : this;
    // A click needs the release on the pressed object or inside it. The stage contains the whole
    // tree, so it must match exactly: pressing bare stage and releasing on a button is no click.
    if (clicked == now || (clicked != this && clicked->contains(now)))
        bubble(TouchKind::Click, clicked, {0, pos, clicked});
}

void Stage::startDrag(DisplayObject& object, bool lockCenter, QRectF within, int touchId) {
    drag_.object = &object;
    drag_.alive = object.weak_from_this();
    drag_.within = within;
    drag_.touchId = touchId;
    const QPointF inParent = object.parent() ? object.parent()->stageToLocal(pointer_) : pointer_;
    // The offset is in the parent's space, like x and y: an object at 50 grabbed at 42 keeps 8,
    // and a pointer at 60 puts it at 68. With lockCenter its origin goes to the pointer.
    drag_.offset = lockCenter ? QPointF() : QPointF(object.x, object.y) - inParent;
}

void Stage::stopDrag() {
    drag_ = {};
}

void Stage::follow(QPointF pos) {
    // Checked before the plain pointer is used: a freed object ends the drag.
    if (drag_.alive.expired()) {
        drag_ = {};
        return;
    }
    DisplayObject& o = *drag_.object;
    QPointF p = (o.parent() ? o.parent()->stageToLocal(pos) : pos) + drag_.offset;
    // A null rectangle means no limits.
    if (!drag_.within.isNull()) {
        p.setX(std::clamp(p.x(), drag_.within.left(), drag_.within.right()));
        p.setY(std::clamp(p.y(), drag_.within.top(), drag_.within.bottom()));
    }
    o.x = p.x();
    o.y = p.y();
}

int Stage::addFrameHandler(FrameHandler handler) {
    handlers_.push_back({nextHandler_, std::move(handler)});
    return nextHandler_++;
}

int Stage::runUntil(std::function<bool()> step) {
    // The handler needs its own id, and addFrameHandler gives out exactly this number next.
    const int id = nextHandler_;
    addFrameHandler([this, id, step = std::move(step)] {
        if (step()) removeFrameHandler(id);
    });
    return id;
}

void Stage::removeFrameHandler(int id) {
    // Emptied, not erased, because tick may be walking the list; it sweeps out empty entries at
    // its end.
    for (auto& h : handlers_)
        if (h.id == id) h.run = nullptr;
}

void Stage::advanceTree(DisplayObject& node) {
    node.advance();
    const size_t first = advancing_.size();
    // All levels share advancing_ as a stack: each call puts a copy of its children on top and
    // cuts it off again, so a child's advance may change the child list during the walk. Indices
    // are used because deeper calls can move the storage.
    advancing_.insert(advancing_.end(), node.children().begin(), node.children().end());
    const size_t end = advancing_.size();
    for (size_t i = first; i < end; ++i) advanceTree(*advancing_[i]);
    advancing_.resize(first);
}

void Stage::tick() {
    ++frames_;
    advanceTree(*this);
    // Handlers added during this tick wait for the next one.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count && i < handlers_.size(); ++i) {
        // Copied, since the handler may empty its own entry or make the list grow while it runs.
        const FrameHandler run = handlers_[i].run;
        if (run) run();
    }
    std::erase_if(handlers_, [](const Handler& h) { return !h.run; });
}

void Stage::setFocus(InputField* field) {
    if (focus_) focus_->focused = false;
    focus_ = field;
    if (focus_) focus_->focused = true;
    // The platform's keyboard comes up while a field has the focus (on touch devices).
    if (qGuiApp) QGuiApplication::inputMethod()->setVisible(field != nullptr);
}

void Stage::typeText(const QString& text) {
    if (focus_) focus_->typeText(text);
}

void Stage::key(const std::string& name, bool pressed) {
    if (focus_ && pressed) {
        if (name == "Backspace") focus_->backspace();
        else if (name == "Delete")
            focus_->deleteForward();
        else if (name == "Left" || name == "Right")
            focus_->setCaret(focus_->caret() + (name == "Left" ? -1 : 1));
        else if (name == "Home" || name == "End")
            focus_->setCaret(name == "Home" ? 0 : static_cast<int>(focus_->text().size()));
        else if (name == "Enter" && focus_->onEnter)
            focus_->onEnter();
        else if (name == "Escape") {
            setFocus(nullptr); // the field takes it: nothing else closes
            return;
        }
    }
    // Keys the field has used still arrive here, Escape excepted, and so do releases. The copy
    // keeps the loop valid if a handler changes the list.
    const auto handlers = keyHandlers_;
    for (const auto& h : handlers) h(name, pressed);
}
