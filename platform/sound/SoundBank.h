#pragma once

#include "platform/sound/Sound.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The application's sounds by name. They are synthesised on a worker thread started by the
// constructor, so making the bank costs the caller nothing; the first look-up waits for the
// worker if it is still busy.
class SoundBank {
  public:
    SoundBank();

    // Null for a name the bank does not hold.
    std::shared_ptr<const Sound> find(const std::string& name) const;
    std::vector<std::string> names() const;
    // Returns once every sound has been synthesised.
    void wait() const { sounds_.wait(); }

  private:
    using Sounds = std::map<std::string, std::shared_ptr<const Sound>>;

    std::shared_future<Sounds> sounds_;
};
