// A data folder that cannot be one stops both programs with one line and exit code 1.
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

} // namespace
