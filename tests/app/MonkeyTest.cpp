// Random input over the whole stage for a long run, with the state checked as it goes.
#include "app/Monkey.h"
#include "tests/fixtures/ProgramRun.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>

// Looks at the random-input run from two sides: problemIn gets hand-made JSON states whose fault
// is known, then the app itself runs headless as a child process under random input and is judged
// by its exit code.
TEST(MonkeyTest, FindsNumbersThatAreNotFiniteAndNegativeMasses) {
    using nlohmann::json;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        json state;
        std::string problem;
    };
    // A list of pairs that each start with a string becomes an object, and other lists become
    // arrays, so the stack of two masses is an array and its second entry is reported as stack[1].
    // The x of -40 must pass, since a negative number is a problem for a mass but not for a
    // position.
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
    using namespace std::chrono_literals;
    const TempFolder data;
    const ProgramRun run = runProgram({CORVANE_APP, "--headless", "--data-dir",
                                       data.path().string(), "--monkey", "17", "--frames", "20000"},
                                      {.limit = 10min});
    // The failure message carries at most the first 2000 characters of each output stream.
    EXPECT_EQ(run.code, 0) << run.err.substr(0, 2000) << run.out.substr(0, 2000);
}
