// A data folder that cannot be one stops both programs with one line and exit code 1, and
// one that another app uses stops the app.
#include "tests/fixtures/BackgroundProgram.h"
#include "tests/fixtures/ProgramRun.h"
#include "tests/fixtures/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(DataFolder, ThatIsAFileOrCannotBeMadeIsOneLineAndExit1) {
    TempFolder temp;
    std::ofstream(temp / "plain-file") << "not a folder\n";
    const std::pair<const char*, std::string> folders[] = {
        {"a file", (temp / "plain-file").string()},
        {"under a file", (temp / "plain-file" / "data").string()},
    };
    const std::vector<std::string> programs[] = {
        {CORVANE_APP, "--headless", "--data-dir"},
        {CORVANE_DB_TOOL, "check", "--data-dir"},
    };
    for (const auto& [what, folder] : folders)
        for (std::vector<std::string> arguments : programs) {
            SCOPED_TRACE(std::string(what) + ", " + arguments[0]);
            arguments.push_back(folder);
            const ProgramRun run =
                runProgram(arguments, {.environment = {"QT_QPA_PLATFORM=offscreen"}, .limit = 30s});
            EXPECT_EQ(run.code, 1);
            EXPECT_NE(run.err.find("cannot use the data folder " + folder), std::string::npos)
                << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    EXPECT_TRUE(std::filesystem::is_regular_file(temp / "plain-file"));
}

// Two apps on one data folder wrote over each other's bench and stored mixtures: the second
// is refused while the first runs, and the folder is free again once the first has gone,
// killed or not.
TEST(DataFolder, InUseByAnotherAppIsRefused) {
    TempFolder temp;
    const std::vector<std::string> app = {CORVANE_APP, "--headless", "--data-dir",
                                          temp.path().string()};
    auto withFrames = [&app](const char* frames) {
        auto arguments = app;
        arguments.insert(arguments.end(), {"--frames", frames});
        return arguments;
    };
    {
        const BackgroundProgram first(withFrames("100000000"), temp / "first.log");
        for (int i = 0; i < 300 && !std::filesystem::exists(temp / "corvane.lock"); ++i)
            std::this_thread::sleep_for(100ms);
        const ProgramRun second = runProgram(withFrames("10"), {.limit = 30s});
        EXPECT_EQ(second.code, 1);
        EXPECT_NE(second.err.find("is in use by another Corvane"), std::string::npos) << second.err;
    }
    EXPECT_EQ(runProgram(withFrames("10"), {.limit = 30s}).code, 0);
}

} // namespace
