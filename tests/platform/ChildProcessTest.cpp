// Running another program: where its output and errors go, and telling a running child from
// one that has ended without losing how it ended.
#include "platform/process/ChildProcess.h"
#include "tests/fixtures/FileText.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(ChildProcessTest, ErrorsGoToTheirOwnFileWhenGivenAndIntoTheLogOtherwise) {
    const TempFolder folder;
    struct Case {
        const char* errors; // file name, empty for none
        const char* log;
        const char* errorText;
    };
    for (const Case& c : {Case{"", "out\nerr\n", ""}, Case{"err.txt", "out\n", "err\n"}}) {
        SCOPED_TRACE(c.errors);
        const auto errors = *c.errors ? folder / c.errors : std::filesystem::path();
        const ChildExit exit = runChild({"/bin/sh", "-c", "echo out; echo err >&2"}, {},
                                        folder / "log.txt", 10s, {}, errors);
        EXPECT_EQ(exit.code, 0);
        EXPECT_EQ(fileText(folder / "log.txt"), c.log);
        EXPECT_EQ(fileText(errors), c.errorText);
    }
}

TEST(ChildProcessTest, AnEndedChildIsNoLongerRunningAndStillTellsItsExitCode) {
    const TempFolder folder;
    const int sleeper = startChild({"/bin/sleep", "30"}, {}, folder / "sleep.txt");
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(childRunning(sleeper));
    EXPECT_TRUE(waitChild(sleeper, 0ms).timedOut);

    const int quitter = startChild({"/bin/sh", "-c", "exit 3"}, {}, folder / "exit.txt");
    ASSERT_GT(quitter, 0);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (childRunning(quitter) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(childRunning(quitter));
    const ChildExit exit = waitChild(quitter, 1s);
    EXPECT_FALSE(exit.timedOut);
    EXPECT_EQ(exit.code, 3);
    EXPECT_FALSE(childRunning(-1));
}

} // namespace
