#pragma once

#include "db/cDb.h"
#include "sim/MatterLookup.h"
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

    // Bare contents whose stack, at the start of the next step, is exactly these matters
    // (top first), each in the given layer.
    std::shared_ptr<cGroup>
    laid(std::initializer_list<std::pair<std::shared_ptr<cMatter>, int>> layers) {
        auto g = contents("laid" + std::to_string(++made_));
        for (const auto& [m, depth] : layers) {
            m->cDepth = depth;
            m->cNumber = static_cast<int>(g->cStack.size());
            g->cStack.push_back(m);
        }
        return g;
    }

    // A matter already dissolved (state 4).
    std::shared_ptr<cMatter> solution(const std::string& key, double mass, double temp = 25) {
        auto m = matter(key, mass, temp);
        m->cFlowSolu(true);
        return m;
    }

  private:
    int made_ = 0;
};

// The mass of the live matters of a substance in contents, in one state or in all.
inline double massOf(const cGroup& g, const std::string& key, int state = -1) {
    double sum = 0;
    for (const auto& m : g.cStack)
        if (m->cLife && m->cName == key && (state < 0 || m->cState == state)) sum += m->cMass;
    return sum;
}

// The first live matter of a substance in contents, in one state or in any.
inline cMatter* findIn(const cGroup& g, const std::string& key, int state = -1) {
    for (const auto& m : g.cStack)
        if (m->cLife && m->cName == key && (state < 0 || m->cState == state)) return m.get();
    return nullptr;
}
