#pragma once

#include "AppFixture.h"

#include "app/InputScript.h"
#include "bench/iDevice.h"

#include <sstream>
#include <string>

// The whole app past its intro, played with the headless script language.
class ScriptFixture : public AppFixture {
  protected:
    void SetUp() override {
        iDevice::registerKind();
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        start();
        frames(AppRoot::kIntroFrames + 10);
    }

    void play(const std::string& text) {
        std::string error;
        auto script = InputScript::parse(text, error);
        ASSERT_TRUE(script) << error;
        InputScript::Hooks hooks{[this] { frames(1); }, [](double, double) {}, nullptr, nullptr};
        ASSERT_TRUE(script->run(*stage, hooks, error)) << error;
    }

    static std::string at(QPointF p) {
        std::ostringstream out;
        out << p.x() << ' ' << p.y();
        return out.str();
    }
    // A finger pressed at `from`, pulled down by 12, 30 and 45 and then to `to`, let go there.
    static std::string pull(const std::string& from, QPointF start, QPointF to) {
        std::ostringstream s;
        s << "down 0 " << from << "\n";
        for (double dy : {12.0, 30.0, 45.0})
            s << "move 0 " << at(start + QPointF(0, dy)) << "\nwait 1\n";
        s << "move 0 " << at(to) << "\nwait 1\nup 0 " << at(to) << "\nwait 2\n";
        return s.str();
    }

    QPointF centreOf(const std::string& name) { return stage->find(name)->bounds().center(); }
    iDevice* beaker(const std::string& name) {
        return dynamic_cast<iDevice*>(root->myLab->view(name));
    }
    void closeTray() {
        if (panel().trayPage() == 2) panel().doblack1();
        if (panel().trayPage() == 3) panel().doblack2();
        frames(30);
    }
    // A 250 mL beaker pulled out of the apparatus strip and set down at `to`; none when the
    // strip made nothing.
    iDevice* beakerFromStrip(QPointF to) {
        closeTray();
        play("tap @btnEquip\nwait 30\n");
        const std::string next = "id" + std::to_string(panel().num);
        play(pull("@btnBeaker", centreOf("btnBeaker"), to) + "wait 20\n");
        return beaker(next);
    }
    // Holds `from` 100 above `to` until `to` is ready, and lets go: `from` goes into pouring
    // position.
    void hoverOver(const iDevice& from, const iDevice& to) {
        const QPointF grip = from.iTouchArea->bounds().center();
        const QPointF offset = QPointF(from.x, from.y) - grip;
        const QPointF over = QPointF(to.x, to.y - 100) - offset;
        play("down 0 " + at(grip) + "\nwait 1\nmove 0 " + at((grip + over) / 2) +
             "\nwait 1\nmove 0 " + at(over) + "\nwait 26\nup 0 " + at(over) + "\nwait 30\n");
    }
};
