// A data folder that cannot be one stops both programs with one line and exit code 1.
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/TestHttpServer.h"

#include <QProcess>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(DataFolder, ThatIsAFileOrCannotBeMadeIsOneLineAndExit1) {
    TempFolder temp;
    std::ofstream(temp / "plain-file") << "not a folder\n";
    const std::pair<const char*, std::string> folders[] = {
        {"a file", (temp / "plain-file").string()},
        {"under a file", (temp / "plain-file" / "data").string()},
    };
    const std::pair<const char*, QStringList> programs[] = {
        {CORVANE_APP, {"--headless", "--data-dir"}},
        {CORVANE_DB_TOOL, {"check", "--data-dir"}},
    };
    for (const auto& [what, folder] : folders)
        for (const auto& [program, args] : programs) {
            SCOPED_TRACE(std::string(what) + ", " + program);
            QProcess process;
            auto environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            process.setProcessEnvironment(environment);
            process.start(program, QStringList(args) << QString::fromStdString(folder));
            ASSERT_TRUE(process.waitForFinished(30000));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 1);
            const std::string err = process.readAllStandardError().toStdString();
            EXPECT_NE(err.find("cannot use the data folder " + folder), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    EXPECT_TRUE(std::filesystem::is_regular_file(temp / "plain-file"));
}

} // namespace
