#pragma once

#include "platform/process/HeadlessShot.h"

#include <filesystem>
#include <optional>
#include <string>

// A picture of a lab file's bench as the app shows it after loading it, drawn by the headless
// app beside this program in a data folder of its own.
class AppRender {
  public:
    // The app beside the running program; none, with why in `problem`, when it is missing.
    static std::optional<AppRender> besideThisProgram(std::string& problem);

    // Writes the picture of `lab` to `shot` at `scale` (the app's --scale, empty for its
    // default); false with why in `problem`.
    bool render(const std::string& lab, const std::string& shot, const std::string& scale,
                std::string& problem) const;

  private:
    explicit AppRender(HeadlessShot shooter) : shooter_(std::move(shooter)) {}
    HeadlessShot shooter_;
};
