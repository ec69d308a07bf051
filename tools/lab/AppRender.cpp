// Running the headless app as a child process, its arguments as a list, no shell.
#include "tools/lab/AppRender.h"

#include "platform/process/ChildProcess.h"

#include <fstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// What the app plays before the picture: a fresh data folder is a first start, so the
// welcome card is closed once the intro is over, and the bench settles while it fades.
constexpr const char* kScript = "wait 115\ntap @btnDone\nwait 60\n";

// A fresh folder for the app's stores, removed when it goes.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-lab-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path path; // empty when it could not be made
};

// How long the app may take to draw a bench.
constexpr std::chrono::seconds kRenderLimit{60};

} // namespace

std::optional<AppRender> AppRender::besideThisProgram(std::string& problem) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto app = self.parent_path() / "corvane";
    if (error || access(app.c_str(), X_OK) != 0) {
        problem = "the app corvane is not beside " + (error ? "this program" : self.string()) +
                  " (render needs it)";
        return std::nullopt;
    }
    return AppRender(app);
}

bool AppRender::render(const std::string& lab, const std::string& shot, const std::string& scale,
                       std::string& problem) const {
    const TemporaryFolder data;
    if (data.path.empty()) {
        problem = "cannot make a data folder for the app";
        return false;
    }
    const auto script = data.path / "render.txt";
    if (!(std::ofstream(script) << kScript)) {
        problem = "cannot write the app's script";
        return false;
    }
    std::vector<std::string> args{app_.string(), "--headless", "--data-dir", data.path.string(),
                                  "--open",      lab,          "--script",   script.string(),
                                  "--shot",      shot};
    if (!scale.empty()) args.insert(args.end(), {"--scale", scale});
    const auto log = data.path / "app.log";
    const ChildExit exit = runChild(args, {}, log, kRenderLimit);
    if (exit.code == 0) return true;
    if (!exit.started) problem = "cannot run " + app_.string();
    else if (exit.timedOut)
        problem = "the app took longer than " + std::to_string(kRenderLimit.count()) + " s";
    else {
        std::ifstream said(log);
        std::string line, last;
        while (std::getline(said, line))
            if (!line.empty()) last = line;
        problem = "the app stopped with status " + std::to_string(exit.code) +
                  (last.empty() ? "" : ": " + last);
    }
    return false;
}
