#pragma once

#include "app/AppRoot.h"
#include "bench/iLab.h"
#include "panel/iPan.h"
#include "platform/gui/Accelerometer.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/Stage.h"
#include "platform/sound/SilentSoundPlayer.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>
#include <memory>

// The whole application on a stage with a store in memory, stepped frame by frame.
class AppFixture : public ::testing::Test {
  protected:
    MemoryStore store;
    SilentSoundPlayer sound;
    Accelerometer tilt;
    DesktopServices desktop;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<AppRoot> root;

    void start() {
        root.reset();
        stage = std::make_shared<Stage>();
        root = std::make_shared<AppRoot>(
            AppServices{*stage, store, sound, tilt, desktop, nullptr, ""});
        stage->addChild(root);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) stage->tick();
    }

    // A tap as a finger makes it: down, a frame, up.
    void tap(QPointF at) {
        stage->touchBegin(0, at);
        frames(1);
        stage->touchEnd(0, at);
    }
    void tap(const DisplayObject& object) { tap(object.bounds().center()); }

    iPan& panel() { return *root->pPan; }
};
