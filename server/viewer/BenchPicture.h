#pragma once

#include "platform/process/HeadlessShot.h"
#include "server/LabStore.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The pictures of shared labs' benches, drawn by the app's own headless renderer and kept in
// a folder: a shared lab never changes, so each is drawn once.
class BenchPicture {
  public:
    // `app` is the app's program, `folder` where pictures are kept, `limit` how long one
    // drawing may take.
    BenchPicture(std::filesystem::path app, std::filesystem::path folder,
                 std::chrono::milliseconds limit = std::chrono::seconds(30));

    // The PNG of the lab with the id and lab text, drawn now when not kept yet, by an app
    // that knows the rows of the `published` updates; none when it cannot be drawn (it is
    // tried again at the next call).
    std::optional<std::string> png(const std::string& id, const std::string& labText,
                                   const std::vector<PublishedUpdate>& published = {});
    // Whether the picture of the lab with the id is kept, so that png needs no drawing.
    bool kept(const std::string& id) const;

    // What the last failed drawing said, for the service's log.
    const std::string& lastProblem() const { return lastProblem_; }

  private:
    std::filesystem::path keptFile(const std::string& id) const;
    bool draw(const std::string& labText, const std::vector<PublishedUpdate>& published,
              const std::filesystem::path& target);

    HeadlessShot shooter_;
    std::filesystem::path folder_;
    std::mutex drawing_; // one drawing at a time
    std::string lastProblem_;
};
