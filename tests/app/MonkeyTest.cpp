// Random input over the whole stage for a long run, with the state checked as it goes.
#include "app/Monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

TEST(MonkeyTest, FindsNumbersThatAreNotFiniteAndNegativeMasses) {
    using nlohmann::json;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        json state;
        std::string problem;
    };
    const Case cases[] = {
        {{{"frame", 3}, {"containers", {{"F1", {{"temp", 25.0}, {"stack", {{{"mass", 2.5}}}}}}}}},
         ""},
        {{{"containers", {{"F1", {{"temp", nan}}}}}}, ".containers.F1.temp is not finite"},
        {{{"settings", {{"sTemp", -inf}}}}, ".settings.sTemp is not finite"},
        {{{"containers", {{"F1", {{"stack", {{{"mass", 1.0}}, {{"mass", -0.5}}}}}}}}},
         ".containers.F1.stack[1].mass is -0.5"},
        {{{"bench", {{{"x", -40.0}}}}}, ""},
    };
    for (const Case& c : cases) {
        const std::string found = Monkey::problemIn(c.state);
        if (c.problem.empty()) EXPECT_EQ(found, "") << c.state.dump();
        else
            EXPECT_TRUE(found.starts_with(c.problem)) << found;
    }
}

// About two minutes in the sanitizer build; scripts/soak runs the same for hours.
TEST(MonkeyTest, TwoMinutesOfRandomInputLeaveASoundState) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "corvane-monkey";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto said = dir / "said.txt";
    const std::string command = std::string(CORVANE_APP) + " --headless --data-dir " +
                                dir.string() + " --monkey 17 --frames 20000 >" + said.string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(said);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str().substr(0, 2000);
}
