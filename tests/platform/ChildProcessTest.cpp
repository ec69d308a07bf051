// Running another program: what it reads, where its output and errors go, the environment it
// gets, and telling a running child from one that has ended without losing how it ended.
#include "platform/process/ChildProcess.h"
#include "tests/fixtures/FileText.h"
#include "tests/fixtures/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Without an error file both streams land in the log in the order they were written; with one, the
// log keeps only the standard output.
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
        // With no error file the path is empty, and fileText() is relied on to give an empty text
        // for it.
        EXPECT_EQ(fileText(errors), c.errorText);
    }
}

TEST(ChildProcessTest, AnEndedChildIsNoLongerRunningAndStillTellsItsExitCode) {
    const TempFolder folder;
    const int sleeper = startChild({"/bin/sleep", "30"}, {}, folder / "sleep.txt");
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(childRunning(sleeper));
    // A wait of zero does not block: it reports at once that the child has not ended.
    EXPECT_TRUE(waitChild(sleeper, 0ms).timedOut);

    const int quitter = startChild({"/bin/sh", "-c", "exit 3"}, {}, folder / "exit.txt");
    ASSERT_GT(quitter, 0);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Asking whether a child runs must not use up its exit status, which the system hands out only
    // once. The loop polls until the child has ended, and waitChild() must still find the 3
    // afterwards. The deadline keeps a child that never ends from hanging the test.
    while (childRunning(quitter) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(childRunning(quitter));
    const ChildExit exit = waitChild(quitter, 1s);
    EXPECT_FALSE(exit.timedOut);
    EXPECT_EQ(exit.code, 3);
    // The wait and kill system calls take -1 to mean many processes, so it must not pass for a
    // running child.
    EXPECT_FALSE(childRunning(-1));
}

TEST(ChildProcessTest, EnvironmentEntriesSetOrRemoveOnlyTheNameTheyGive) {
    const TempFolder folder;
    setenv("CORVANE_OURS", "ours", 1);
    struct Case {
        std::vector<std::string> environment;
        const char* seen; // CORVANE_NEW and CORVANE_OURS as the child sees them
    };
    // NAME=value sets a variable, NAME= sets it to empty, and a bare NAME removes it. The shell's
    // ${NAME--} prints a dash only for an unset variable, so "- " means set but empty and "- -"
    // means removed. The last case gives mere beginnings of CORVANE_OURS, which must leave it
    // alone.
    const Case cases[] = {
        {{}, "- ours"},
        {{"CORVANE_NEW=new"}, "new ours"},
        {{"CORVANE_OURS=changed"}, "- changed"},
        {{"CORVANE_OURS"}, "- -"},
        {{"CORVANE_OURS="}, "- "},
        {{"CORVANE_OUR", "CORVANE"}, "- ours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        const ChildExit exit =
            runChild({"/bin/sh", "-c", R"(printf '%s %s' "${CORVANE_NEW--}" "${CORVANE_OURS--}")"},
                     c.environment, folder / "log.txt", 10s);
        EXPECT_EQ(exit.code, 0);
        EXPECT_EQ(fileText(folder / "log.txt"), c.seen);
    }
    // Tests in one process share its environment, so the variable is taken out again.
    unsetenv("CORVANE_OURS");
}

TEST(ChildProcessTest, StandardInputComesFromTheFileGivenAndANoneThereStopsTheStart) {
    const TempFolder folder;
    // Spaces and both kinds of quotes in the name would break a path that was pasted unescaped
    // into a shell command.
    const auto input = folder / "in 'one' \"two\".txt";
    const std::string text = "line one\nline 'two' \"3\"\n";
    std::ofstream(input) << text;
    const ChildExit fed = runChild({"/bin/cat"}, {}, folder / "fed.txt", 10s, {}, {}, input);
    EXPECT_EQ(fed.code, 0);
    EXPECT_EQ(fileText(folder / "fed.txt"), text);

    // cat reads until its input ends, so exit code 0 within the limit shows that it met an end at
    // once.
    const ChildExit unfed = runChild({"/bin/cat"}, {}, folder / "unfed.txt", 10s);
    EXPECT_EQ(unfed.code, 0);
    EXPECT_EQ(fileText(folder / "unfed.txt"), "") << "nothing to read without a file";

    const ChildExit missing =
        runChild({"/bin/cat"}, {}, folder / "missing.txt", 10s, {}, {}, folder / "none.txt");
    // The failure shows as a child that never started, not as an exit code from cat.
    EXPECT_FALSE(missing.started);
}

} // namespace
