#pragma once

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A program run as a child, its arguments as a list, its output and errors kept in files.
class ChildProcess {
  public:
    // Starts `args[0]`; `output` and `errors` take its standard output and errors.
    ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& output,
                 const std::filesystem::path& errors)
        : output_(output), errors_(errors) {
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~ChildProcess() {
        if (pid_ == 0) return;
        ::kill(pid_, SIGKILL);
        finish();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ != 0; }
    // Waits for the end; the exit status, or -1 when it ended by a signal or never ran.
    int finish() {
        if (pid_ == 0) return -1;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Whether it has ended; its end is then taken in.
    bool ended() {
        int status = 0;
        if (pid_ == 0 || waitpid(pid_, &status, WNOHANG) != pid_) return pid_ == 0;
        pid_ = 0;
        return true;
    }
    void kill() {
        if (pid_ != 0) ::kill(pid_, SIGKILL);
        finish();
    }
    std::string output() const { return contentsOf(output_); }
    std::string errors() const { return contentsOf(errors_); }

    static std::string contentsOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    pid_t pid_ = 0;
    std::filesystem::path output_, errors_;
};
