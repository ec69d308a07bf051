/*
 * Pairs each sound name with the recipe that makes it and runs all the recipes once on a worker
 * thread. The finished map comes back through a shared future and is only read from then on, so
 * look-ups need no lock. Sounds are handed out as shared pointers to const, so one still in use
 * can outlive the bank.
 */
#include "platform/sound/SoundBank.h"

#include "platform/sound/Recipes.h"

#include <array>

namespace {

struct Entry {
    const char* name;
    Sound (*make)();
};

// Both the worker and names() read this table, so a new sound needs only a new entry. Names must
// be unique: emplace keeps the first of two equal ones, while names() would list both.
constexpr std::array kEntries{
    Entry{"mLeak", recipes::liquidStream},
    Entry{"mSLeak", recipes::grainStream},
    Entry{"mDrip", recipes::drip},
    Entry{"mDrop", recipes::glassSetDown},
    Entry{"mDropHeater", recipes::heavySetDown},
    Entry{"mIgn", recipes::burnerLighting},
    Entry{"mIr", recipes::clampClick},
    Entry{"mPreIgn", recipes::flintStrike},
    Entry{"mFrz", recipes::sprayHiss},
    Entry{"mFreeze", recipes::icyCrackle},
    Entry{"mFlame", recipes::glowLoop},
    Entry{"mFlame2", recipes::roarLoop},
    Entry{"mDelete", recipes::removeSwoosh},
    Entry{"mClear", recipes::brushSweep},
    Entry{"mReset", recipes::resetChime},
    Entry{"mAch", recipes::discoveryChime},
    Entry{"Solid", recipes::solidPouredIn},
    Entry{"Liquid", recipes::liquidPouredIn},
    Entry{"Save", recipes::storeBlip},
};

} // namespace

// The async policy forces a real thread; a deferred one would do all the work inside the first
// look-up. A future from std::async also waits when its last copy is destroyed, so destroying the
// bank early blocks until the recipes are done.
SoundBank::SoundBank()
    : sounds_(std::async(std::launch::async, [] {
                  Sounds sounds;
                  for (const auto& entry : kEntries)
                      sounds.emplace(entry.name, std::make_shared<const Sound>(entry.make()));
                  return sounds;
              }).share()) {}

std::shared_ptr<const Sound> SoundBank::find(const std::string& name) const {
    const Sounds& sounds = sounds_.get();
    const auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
}

// Reads the table and not the future, so it returns without waiting for the synthesis.
std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> names;
    names.reserve(std::size(kEntries));
    for (const auto& entry : kEntries) names.emplace_back(entry.name);
    return names;
}
