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

// Runs a program with its arguments as a list (no shell), with `environment` added to ours
// ("NAME=value" entries replace ours of the same name), its output into `log`, and waits for
// it at most `limit`; a program still running then is killed with everything it started.
ChildExit runChild(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::filesystem::path& log,
                   std::chrono::milliseconds limit);
