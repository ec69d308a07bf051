#pragma once

#include "db/cDb.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A world with its database, and short ways to make matters and containers in it.
class ModelFixture : public ::testing::Test {
  protected:
    cDomain domain;
    cDb db{domain};

    std::shared_ptr<cMatter> matter(const std::string& key, double mass, double temp = 25) {
        auto m = domain.cCreatMatter(key, mass, temp);
        EXPECT_TRUE(m) << key;
        return m;
    }

    // Bare contents with no container model (no air, no cooling).
    std::shared_ptr<cGroup> contents(const std::string& name = "g1") {
        return domain.cCreateGroup(name);
    }

    // Contents queued with matters at position 1 each, in order, then stepped once.
    std::shared_ptr<cGroup> settled(std::initializer_list<std::shared_ptr<cMatter>> matters) {
        auto g = contents("g" + std::to_string(++made_));
        for (const auto& m : matters) g->cAddSub(m, static_cast<int>(g->cAddSubList.size()));
        g->cExist();
        return g;
    }

    // A container as the apparatus chooser makes it: contents, then the model (with its air).
    std::shared_ptr<cDevice> container(const std::string& type) {
        const std::string n = std::to_string(++made_);
        auto g = domain.cCreateGroup("g" + n);
        return domain.cCreateDevice("d" + n, g, type);
    }

    void step(int times = 1) {
        for (int i = 0; i < times; ++i) domain.cExist();
    }

  private:
    int made_ = 0;
};
