/*
 * Finds the app next to the running executable and hands each drawing to one HeadlessShot built
 * with that path and the 60-second limit, then splits the outcome into a bool and a problem text.
 */
#include "tools/lab/AppRender.h"

#include <system_error>
#include <unistd.h>

namespace {

// How long the app may take to draw a bench.
constexpr std::chrono::seconds kRenderLimit{60};

} // namespace

std::optional<AppRender> AppRender::besideThisProgram(std::string& problem) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto app = self.parent_path() / "corvane";
    // A failed link read leaves self empty, so error is tested first and access never tries a bare
    // relative name.
    if (error || access(app.c_str(), X_OK) != 0) {
        problem = "the app corvane is not beside " + (error ? "this program" : self.string()) +
                  " (render needs it)";
        return std::nullopt;
    }
    return AppRender(HeadlessShot(app, kRenderLimit));
}

bool AppRender::render(const std::string& lab, const std::string& shot, const std::string& scale,
                       std::string& problem) const {
    const ShotOutcome outcome = shooter_.draw(lab, shot, scale);
    problem = outcome.problem;
    return outcome.drawn;
}
