#pragma once

#include <QPointF>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class Clip;
class DisplayObject;
class iBase;
class iPan;
struct TouchEvent;

// A hand tool of the menu's tool page (flame, freezer, pH paper, glass rod, thermometer,
// dropper), held by the finger that touched its button until that finger lifts.
//
// Writing a tool: derive from HandTool, pass the panel, the menu button's name and the
// tool-page mark's name, and override
//   setBenchFlag(on)   mirror the tool on the bench (iLab::iIgn, ipH, ...);
//   begin(at)          the finger took the tool at `at`, stage units: show the picture;
//   move(at)           the holding finger moved (optional);
//   frame()            once a frame while held, if wantsFrames() says so (optional);
//   end()              the finger lifted: put the picture away (the common end follows);
//   picture()          the tool's picture, for the state dump.
// Use noteContact() each move or frame with what lies under the tool: it logs the first
// contact with a container and says when the tool entered or left one. Add the tool to the
// panel with iPan::addTool; the panel routes the button's touch-begin to start().
class HandTool {
  public:
    HandTool(iPan& pan, std::string button, std::string mark);
    virtual ~HandTool();
    HandTool(const HandTool&) = delete;
    HandTool& operator=(const HandTool&) = delete;

    const std::string button; // the menu button that starts the tool ("btnMa")
    const std::string mark;   // the tool page's mark of the tool in use ("mIgn")

    bool held() const { return touchId_ >= 0; }
    int touchId() const { return touchId_; } // the holding finger, -1 when off
    QPointF at() const { return at_; }       // the holding finger, stage units
    // The apparatus the tool touches now, or none.
    iBase* contact() const;

    // Takes the tool with the finger of a touch-begin; refused while the tool is held.
    void start(const TouchEvent& event);
    // Puts the tool away as the finger's lift would.
    void stop();
    // The tool that cannot be held at the same time as this one (flame and freezer).
    HandTool* excludes = nullptr;

    // The tool's picture (for the dump), and what the dump shows of the tool beyond the
    // common fields.
    virtual const Clip* picture() const = 0;
    virtual void describe(nlohmann::json& /*state*/) const {}

  protected:
    virtual void setBenchFlag(bool on) = 0;
    virtual void begin(QPointF at) = 0;
    virtual void move(QPointF /*at*/) {}
    virtual void frame() {}
    virtual bool wantsFrames() const { return false; }
    virtual void end() = 0;
    // pH paper, rod, thermometer and dropper forget the bench's highlighted container at start.
    virtual bool forgetsHighlight() const { return false; }

    // What changed with the apparatus under the tool: `entered` on a first contact (logged
    // as `action` with its display name when it is a container and an action is given),
    // `left` the one left.
    struct ContactChange {
        iBase* entered = nullptr;
        iBase* left = nullptr;
    };
    ContactChange noteContact(iBase* under, const char* action);
    // Shows or hides the tool page's mark.
    void showMark(bool shown);

    iPan& pan;

  private:
    void onMove(const TouchEvent& event);
    void onEnd(const TouchEvent& event);
    void finish();

    int touchId_ = -1;
    QPointF at_;
    std::weak_ptr<DisplayObject> contact_;
    int frameHandler_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // guards stage listeners
};
