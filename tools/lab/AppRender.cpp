// Running the headless app as a child process, its arguments as a list, no shell.
#include "tools/lab/AppRender.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// Runs the program with the arguments and waits; its exit status, or -1 when it did not run
// or did not exit.
int run(const std::vector<std::string>& args, std::string& problem) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int error = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ)) {
        problem = "cannot run " + args[0] + ": " + std::strerror(error);
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) {
            problem = "lost the app: " + std::string(std::strerror(errno));
            return -1;
        }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    problem = args[0] + " was stopped by signal " + std::to_string(WTERMSIG(status));
    return -1;
}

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
    const int status = run(args, problem);
    if (status == 0) return true;
    if (status > 0) problem = "the app stopped with status " + std::to_string(status);
    return false;
}
