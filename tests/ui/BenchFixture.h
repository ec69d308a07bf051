/*
 * Sets up a lab on a stage with a real domain and database, and a recorder in place of the panel,
 * so bench code can be tested without the whole application. The constructor registers the kind
 * "test"; add() has the lab create a view of that kind and then fills it in. Views count their
 * iProg() calls and the recorder keeps the bench's requests for a test to read.
 */
#pragma once

#include "bench/iBase.h"
#include "bench/iLab.h"
#include "bench/iPanLink.h"
#include "db/cDb.h"
#include "platform/gui/Stage.h"
#include "platform/sound/SilentSoundPlayer.h"
#include "sim/cDomain.h"

#include <gtest/gtest.h>

// A rectangle that a view uses as a hit area.
class AreaBox : public DisplayObject {
  public:
    AreaBox(std::string name, QRectF box) : DisplayObject(std::move(name)), box_(box) {}
    QRectF ownBounds() const override { return box_; }

  private:
    QRectF box_;
};

// A view of a given genre and type with the hit areas the bench looks at.
class TestView : public iBase {
  public:
    TestView(const std::string& name, iLab& lab, const std::string& genre, const std::string& type)
        : iBase(name, lab, nullptr) {
        iGenr = genre;
        iType = type;
        iUID = type + name;
        addChild(std::make_shared<AreaBox>("iHitObj", QRectF(-40, -60, 80, 120)));
        addChild(std::make_shared<AreaBox>("iHitObj2", QRectF(-30, -70, 60, 40)));
        if (genre == "Structure")
            addChild(std::make_shared<AreaBox>("iSr", QRectF(-50, -200, 100, 30)));
    }
    int steps = 0;
    void iProg() override { ++steps; }
};

// What the bench asks of the panel, recorded.
class PanelRecorder : public iPanLink {
  public:
    bool refreshShown = false;
    int page = 1;
    int closed = 0;
    int rollingCleared = 0;
    void setRefreshVisible(bool shown) override { refreshShown = shown; }
    int trayPage() const override { return page; }
    // Both ways of closing raise the same counter, so a test sees how often, not which.
    void doblack1() override { ++closed; }
    void doblack2() override { ++closed; }
    void iReset() override {}
    void cCreateTube() override {}
    void iRollingClear() override { ++rollingCleared; }
};

class BenchFixture : public ::testing::Test {
  protected:
    BenchFixture() {
        stage->addChild(lab);
        lab->iPans = &panel;
        iLab::registerKind("test",
                           [](const std::string& name, iLab& l, const std::shared_ptr<Box>&) {
                               return std::make_shared<TestView>(name, l, "", "");
                           });
    }

    // A view made as the bench makes them, then given its genre, type and place.
    TestView& add(const std::string& name, const std::string& genre, const std::string& type,
                  QPointF at) {
        // The cast holds because the factory registered for "test" makes nothing but TestView.
        auto* v = static_cast<TestView*>(lab->iCreate(name, "test", nullptr));
        v->iGenr = genre;
        v->iType = type;
        v->iUID = type + name;
        // The factory passes an empty genre, so the constructor did not add this area.
        if (genre == "Structure" && !v->area("iSr"))
            v->addChild(std::make_shared<AreaBox>("iSr", QRectF(-50, -200, 100, 30)));
        v->x = at.x();
        v->y = at.y();
        return *v;
    }

    // Members are destroyed in reverse order: lab and stage, which both hold the bench, go before
    // the panel, sound, database and domain it refers to.
    cDomain world;
    cDb db{world};
    SilentSoundPlayer sound;
    PanelRecorder panel;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<iLab> lab = std::make_shared<iLab>(world, db, sound);
};
