// Feeds arbitrary text to the input script reader and plays what it accepts on a small stage.
#include "app/InputScript.h"
#include "platform/gui/Stage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Thrown to end a script that would step more frames than a fuzz run should take.
struct TooLong {};

class Box : public DisplayObject {
  public:
    using DisplayObject::DisplayObject;
    QRectF ownBounds() const override { return QRectF(-20, -20, 40, 40); }
};

std::shared_ptr<Stage> smallStage() {
    auto stage = std::make_shared<Stage>();
    auto panel = std::make_shared<DisplayObject>("panel");
    auto button = std::make_shared<Box>("button");
    button->x = 100;
    panel->addChild(button);
    stage->addChild(panel);
    return stage;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<Stage> stage = smallStage();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = InputScript::parse(text, error);
    if (!script) return 0;
    long steps = 0;
    InputScript::Hooks hooks;
    hooks.step = [&steps] {
        if (++steps > 2000) throw TooLong{};
    };
    hooks.tilt = [](double, double) {};
    hooks.shot = [](const QString&) { return true; };
    hooks.dump = [](const QString&) { return true; };
    hooks.arrow = [](Accelerometer::Arrow, bool) {};
    hooks.savelab = [](const std::string&) { return true; };
    hooks.openlab = [](const std::string&) { return true; };
    try {
        script->run(*stage, hooks, error);
    } catch (const TooLong&) {
    }
    stage->stopDrag();
    return 0;
}
