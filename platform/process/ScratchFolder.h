#pragma once

#include <filesystem>
#include <string>

// A fresh folder of its own under a parent folder, removed with everything in it when it goes.
class ScratchFolder {
  public:
    // Made as `parent`/`prefix`-XXXXXX.
    ScratchFolder(const std::filesystem::path& parent, const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when it could not be made.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
