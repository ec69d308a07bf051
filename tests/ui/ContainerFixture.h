#pragma once

#include "bench/iDevice.h"
#include "bench/iReport.h"
#include "platform/gui/Renderer.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"
#include "tests/ui/BenchFixture.h"

#include <QImage>
#include <cstdlib>

// What the bench asks of the panel, with the label settings and the per-type counters.
class LabelPanel : public PanelRecorder {
  public:
    bool shown = false;
    int type = 1;
    std::map<std::string, int> rolling;
    bool labelsShown() const override { return shown; }
    int labelType() const override { return type; }
    void iRollingAdd(const std::string& t) override { ++rolling[t]; }
};

// A bench on a stage whose frames run as the app runs them: the bench, then the world.
class ContainerFixture : public BenchFixture {
  protected:
    ContainerFixture() {
        iDevice::registerKind();
        world.sAtm = {"N2", "O2"};
        world.sAtmPct = {0.79, 0.21};
        lab->iPans = &labels;
        lab->myReport->counters = &labels.rolling;
        stage->addFrameHandler([this] {
            lab->iProg();
            world.cExist();
        });
    }

    // A container made as the panel makes one: contents, model and view, placed at the
    // pointer and dragged by it.
    iDevice& place(const std::string& type, QPointF at, bool dragged = true) {
        const std::string n = std::to_string(next_++);
        auto group = world.cCreateGroup("g" + n);
        auto model = world.cCreate("d" + n, "cDevice", group, type);
        auto* view = static_cast<iDevice*>(lab->iCreate("id" + n, "iDevice", model));
        view->x = at.x();
        view->y = at.y();
        if (dragged) {
            stage->touchBegin(0, at);
            view->iDrag(0);
            stage->touchEnd(0, at);
        }
        return *view;
    }
    // A container set down where it stands.
    iDevice& standing(const std::string& type, QPointF at) {
        iDevice& v = place(type, at, false);
        v.iSetDown();
        return v;
    }

    void add(iDevice& v, const std::string& key, double mass, double temp = 25) {
        v.device->cMt->cAddSub(world.cCreatMatter(key, mass, temp), 1, true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) stage->tick();
    }
    cMatter* record(iDevice& v, const std::string& key, int state = cGroup::kAnyState) {
        return v.device->cMt->firstLive(key, state);
    }
    QImage shot() const { return Renderer::picture(*stage); }
    // Writes a picture for a person to look at when CORVANE_SHOT_DIR names a folder.
    void keep(const QImage& image, const char* name) const {
        if (const char* dir = std::getenv("CORVANE_SHOT_DIR"))
            image.save(QString("%1/%2.png").arg(dir, name));
    }

    LabelPanel labels;

  private:
    int next_ = 1;
};
