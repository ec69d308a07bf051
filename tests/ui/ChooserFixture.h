#pragma once

#include "AppFixture.h"
#include "bench/iDevice.h"
#include "bench/iReport.h"
#include "panel/ApparatusChooser.h"
#include "panel/ButtonSet.h"
#include "panel/ChooserTray.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"

#include <algorithm>
#include <string>

// The app started past its intro, with the container view on the bench's list of kinds.
class ChooserFixture : public AppFixture {
  protected:
    void SetUp() override {
        iDevice::registerKind(); // a test before may have put another view in its place
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        start();
        frames(AppRoot::kIntroFrames + 10);
    }

    void openApparatus() {
        panel().add_Device();
        frames(30);
    }

    // Where a strip button is on the stage now.
    QPointF buttonAt(const std::string& name) {
        return panel().equip->strip->find(name)->localToStage(QPointF());
    }

    // A finger pressed at `from` and moved through `path`, a frame per move, left down.
    void press(QPointF from, std::initializer_list<QPointF> path) {
        stage->touchBegin(0, from);
        for (QPointF p : path) {
            stage->touchMove(0, p);
            frames(1);
        }
    }
    // Pulls a picture straight down to `to` and lets go there.
    void pullDown(const std::string& button, double toY) {
        const QPointF at = buttonAt(button);
        press(at, {at + QPointF(0, 12), at + QPointF(0, 30), at + QPointF(0, 45),
                   QPointF(at.x(), toY)});
        stage->touchEnd(0, QPointF(at.x(), toY));
        frames(1);
    }

    int actions(const std::string& code) {
        const auto& list = root->myLab->myReport->dlist;
        return static_cast<int>(std::count_if(
            list.begin(), list.end(), [&](const iReportQuery& q) { return q.iAction == code; }));
    }
    int liveViews() {
        const auto& v = root->myLab->views();
        return static_cast<int>(
            std::count_if(v.begin(), v.end(), [](const auto& w) { return w->iLife; }));
    }
};
