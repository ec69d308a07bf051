/*
 * Sets up heaters and water-filled vessels on a test bench, runs them frame by frame and reads
 * back the result. Views made here get a model from the same world, so a test places them, calls
 * frames() and then asks for temperatures, water by state or report entries. The readings go to
 * the model behind a view, not to its drawing.
 */
#pragma once

#include "BenchFixture.h"
#include "bench/iHeater.h"
#include "bench/iReport.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>

// A bench with heaters on its list of kinds and vessels that have real contents.
class HeaterFixture : public BenchFixture {
  protected:
    // The type completes the kind name, so 2 creates "iHeater2"; the unchecked cast relies on that
    // kind building an iHeater.
    iHeater& heater(int type, QPointF at) {
        const std::string n = std::to_string(made_++);
        auto* h = static_cast<iHeater*>(lab->iCreate("id" + n, "iHeater" + std::to_string(type),
                                                     world.cCreate("d" + n, "cHeater")));
        h->x = at.x();
        h->y = at.y();
        h->iSetDown();
        return *h;
    }

    // A stand-in vessel whose model holds `water` grams of water at 25 °C.
    TestView& vessel(const std::string& type, QPointF at, double water) {
        const std::string n = std::to_string(made_++);
        auto g = world.cCreateGroup("g" + n);
        auto d = world.cCreateDevice("d" + n, g, type);
        // With 0 grams no record is added and the vessel stays empty.
        if (water > 0) g->cAddSub(world.cCreatMatter("H2O", water, 25), 1);
        TestView& v = add("id" + n, "Container", type, at);
        v.cDv = d;
        return v;
    }

    // Bench and world stepped as the app steps them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            lab->iProg();
            world.cExist();
            stage->tick();
        }
    }

    // The cast is unchecked: the view's cDv must hold a cDevice, as vessel() arranges.
    double temperatureOf(const iBase& v) const {
        return static_cast<const cDevice&>(*v.cDv).cMt->cGetTemp();
    }
    double waterOf(const iBase& v, int state) const {
        double grams = 0;
        for (const auto& m : static_cast<const cDevice&>(*v.cDv).cMt->cStack)
            if (m->cName == "H2O" && m->cState == state) grams += m->cMass;
        return grams;
    }

    int actions(const std::string& code) const {
        const auto& list = lab->myReport->dlist;
        return static_cast<int>(std::count_if(
            list.begin(), list.end(), [&](const iReportQuery& q) { return q.iAction == code; }));
    }

  private:
    // Shared by heaters and vessels, so their "id" and "d" names never collide.
    int made_ = 0;
};
