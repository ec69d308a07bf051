#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// How a child program's run ended.
struct ChildExit {
    bool started = false;  // the program could be started
    bool timedOut = false; // it was stopped at the time limit
    int code = -1;         // its exit code; -1 when it did not exit by itself
};

// Starts a program with its arguments as a list (no shell), in a process group of its own,
// with our environment changed by `environment` ("NAME=value" sets NAME, a bare "NAME" removes
// it), its standard input read from `input` (nothing when empty), its output into `log` and
// its errors into `errors` (into `log` too when empty), working in `folder` (ours when empty);
// its process id, or -1 when it cannot start.
int startChild(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::filesystem::path& log,
               const std::filesystem::path& folder = {}, const std::filesystem::path& errors = {},
               const std::filesystem::path& input = {});
// Whether a started child still runs; an ended one is left for waitChild to take in.
bool childRunning(int child);
// Waits for a started child at most `limit`; a child still running then is killed with
// everything it started.
ChildExit waitChild(int child, std::chrono::milliseconds limit);
// Starts a program and waits for it.
ChildExit runChild(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::filesystem::path& log,
                   std::chrono::milliseconds limit, const std::filesystem::path& folder = {},
                   const std::filesystem::path& errors = {},
                   const std::filesystem::path& input = {});
