// The headless app drawing a lab: what it is asked, and that it runs apart from the user's
// own stores and settings, which it leaves no trace in.
#include "platform/process/HeadlessShot.h"
#include "tests/fixtures/FileText.h"
#include "tests/fixtures/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A stand-in for the app: notes its arguments and settings folder, then writes a PNG head.
constexpr const char* kFakeApp = "#!/bin/sh\n"
                                 "echo \"$@\" > \"$0.args\"\n"
                                 "echo \"$XDG_CONFIG_HOME\" >> \"$0.args\"\n"
                                 "while [ \"$1\" != --shot ]; do shift; done\n"
                                 "printf '\\211PNG\\r\\n\\032\\n' > \"$2\"\n";

// A program in `folder` that runs the shell script.
fs::path fakeApp(const TempFolder& folder, const std::string& script) {
    // The name matters to the tests: the script writes its notes to its own path with .args added,
    // which makes them app.args in the same folder.
    const fs::path app = folder / "app";
    // The stream is a temporary, so the file is closed when this statement ends. Linux refuses to
    // run a program that is still open for writing.
    std::ofstream(app) << script;
    fs::permissions(app, fs::perms::owner_all);
    return app;
}

// Splits at white space only, so a path with a space in it would come apart into several words.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Gives the word behind the option, or an empty string when the option is missing or comes last.
// An empty scale is therefore matched by a command line without --scale.
std::string after(const std::vector<std::string>& words, const std::string& option) {
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == option) return words[i + 1];
    return {};
}

TEST(HeadlessShotTest, TheAppDrawsTheLabInFoldersOfItsOwnThatAreGoneAfterwards) {
    const TempFolder folder;
    const HeadlessShot shooter(fakeApp(folder, kFakeApp), 10s);

    for (const std::string scale : {"", "2"}) {
        SCOPED_TRACE(scale);
        const ShotOutcome outcome =
            shooter.draw(folder / "lab.corvane", folder / "shot.png", scale);
        ASSERT_TRUE(outcome.drawn) << outcome.problem;
        EXPECT_EQ(outcome.problem, "");

        // The script begins its notes anew on each run: the arguments on the first line, the
        // settings folder on the second.
        std::istringstream said(fileText(folder / "app.args"));
        std::string arguments, config;
        std::getline(said, arguments);
        std::getline(said, config);
        const auto words = wordsOf(arguments);
        EXPECT_EQ(after(words, "--open"), (folder / "lab.corvane").string());
        EXPECT_EQ(after(words, "--shot"), (folder / "shot.png").string());
        EXPECT_EQ(after(words, "--scale"), scale);
        const fs::path data = after(words, "--data-dir");
        EXPECT_FALSE(config.empty());
        ASSERT_FALSE(data.empty()) << arguments;
        // getenv() gives a null pointer for an unset variable, which cannot be compared as a
        // string, so an empty text takes its place.
        const char* ours = std::getenv("XDG_CONFIG_HOME");
        EXPECT_NE(config, ours ? ours : "");
        // Settings and data lie side by side in one folder, so the single check that this parent
        // is gone covers both.
        EXPECT_EQ(fs::path(config).parent_path(), data.parent_path());
        EXPECT_FALSE(fs::exists(data.parent_path()));
    }
}

TEST(HeadlessShotTest, AFailureSaysWhatTheAppSaidLast) {
    const TempFolder folder;
    // The last line printed is blank, and the one before it went to the error stream. The message
    // must skip the blank and pick the latest line with words in it, whichever stream it came
    // from.
    const fs::path app =
        fakeApp(folder, "#!/bin/sh\necho starting\necho 'no lab in the file' >&2\necho\nexit 2\n");
    const ShotOutcome outcome =
        HeadlessShot(app, 10s).draw(folder / "lab.corvane", folder / "x.png");
    EXPECT_FALSE(outcome.drawn);
    EXPECT_EQ(outcome.problem, "the app stopped with exit code 2: no lab in the file");
}

} // namespace
