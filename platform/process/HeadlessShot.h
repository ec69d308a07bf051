#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

// How a drawing by the headless app ended.
struct ShotOutcome {
    bool drawn = false;  // a PNG was written
    std::string problem; // why not, with the app's last line of output; empty when drawn
};

// The app's headless mode drawing the bench of a lab file as a student sees it once the
// welcome card is closed and the bench has settled. Each drawing runs in data and settings
// folders of its own, so that it touches no one's stores and asks no online service.
class HeadlessShot {
  public:
    // `app` is the app's program; one drawing may take `limit`.
    HeadlessShot(std::filesystem::path app, std::chrono::milliseconds limit);

    // Fills the app's fresh data folder before it starts; returns why it could not, empty
    // when it did.
    using DataSeed = std::function<std::string(const std::filesystem::path& dataFolder)>;

    // Draws `lab` into the PNG `shot` at `scale` (the app's --scale, empty for its default),
    // with the data folder `seed` fills, when one is given.
    ShotOutcome draw(const std::filesystem::path& lab, const std::filesystem::path& shot,
                     const std::string& scale = {}, const DataSeed& seed = {}) const;

  private:
    std::filesystem::path app_;
    std::chrono::milliseconds limit_;
};
