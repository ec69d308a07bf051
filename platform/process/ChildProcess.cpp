/*
 * Starts programs with posix_spawn, each leading its own process group, and collects how they
 * ended. A process id from startChild can be polled with childRunning and is then handed to
 * waitChild, which reaps the child; runChild joins the two steps. A failed start is the id -1,
 * which the other functions accept as a child that never ran. Wait for a child only once, because
 * a reaped id can be given to another process.
 */
#include "platform/process/ChildProcess.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// The name that an environment entry sets ("NAME=value") or removes ("NAME").
std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// Settings come first, then the inherited entries that no change names. With changes "A=1" and "B"
// over A=0, B=2, C=3 the result is A=1, C=3.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos) merged.push_back(change);
    for (char** entry = environ; *entry; ++entry) {
        const std::string name = nameOf(*entry);
        const bool changed =
            std::any_of(changes.begin(), changes.end(),
                        [&name](const std::string& c) { return nameOf(c) == name; });
        if (!changed) merged.emplace_back(*entry);
    }
    return merged;
}

// The pointers lead into the given strings, so the vector must stay alive and unchanged while they
// are used. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    list.reserve(texts.size() + 1);
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// Waits for the child until the deadline; its wait status, none when it still runs.
std::optional<int> waitUntil(pid_t child, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        // Waiting failed, for instance because the child was already reaped. Read as a wait
        // status, -1 is not a normal exit, so the exit code stays -1.
        if (done < 0) return -1;
        // Tested after waitpid, so even a limit of zero looks at the child once.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

int startChild(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::filesystem::path& log,
               const std::filesystem::path& folder, const std::filesystem::path& errors,
               const std::filesystem::path& input) {
    if (arguments.empty()) return -1;
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = mergedEnvironment(environment);
    auto argv = pointers(argumentTexts);
    auto envp = pointers(environmentTexts);

    posix_spawn_file_actions_t files;
    // The actions run in the child in the order they are added.
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO,
                                     input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Needs standard output opened first. Sharing that descriptor also shares its file position,
    // so output and errors do not overwrite each other.
    if (errors.empty()) posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the opens, so relative log, errors and input paths start from our folder, not
    // from the child's.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own id its group id, which the kill in waitChild depends on.
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t child = 0;
    // Does not search PATH, so the first argument must be a path to the program.
    const int failed = posix_spawn(&child, argv[0], &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return failed == 0 ? child : -1;
}

bool childRunning(int child) {
    if (child < 0) return false;
    // Zeroed because si_pid stays 0 when no child has ended, and that is how a running one is
    // recognised.
    siginfo_t info{};
    // WNOWAIT leaves an ended child's status to be taken in by waitChild.
    if (waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
    return info.si_pid == 0;
}

ChildExit waitChild(int child, std::chrono::milliseconds limit) {
    ChildExit exit;
    if (child < 0) return exit;
    exit.started = true;
    const auto status = waitUntil(child, std::chrono::steady_clock::now() + limit);
    if (!status) {
        exit.timedOut = true;
        // A negative id signals the whole group, reaching the processes the child started unless
        // they left it.
        kill(-child, SIGKILL);
        // Reaps the killed child so that no zombie remains.
        waitpid(child, nullptr, 0);
        return exit;
    }
    // A child ended by a signal has no exit code and keeps -1.
    if (WIFEXITED(*status)) exit.code = WEXITSTATUS(*status);
    return exit;
}

ChildExit runChild(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::filesystem::path& log,
                   std::chrono::milliseconds limit, const std::filesystem::path& folder,
                   const std::filesystem::path& errors, const std::filesystem::path& input) {
    return waitChild(startChild(arguments, environment, log, folder, errors, input), limit);
}
