/*
 * Keeps a record of each accepted play in a map under a rising id, and lets later calls change
 * that record. Stopping or finishing a channel only clears its playing flag; the entry stays, so
 * its last settings can still be read afterwards. Calls with an id that was never given out change
 * nothing.
 */
#include "platform/sound/SilentSoundPlayer.h"

SilentSoundPlayer::SilentSoundPlayer(const std::vector<std::string>& knownNames)
    : known_(knownNames.begin(), knownNames.end()) {}

int SilentSoundPlayer::play(const std::string& name, int loops, double volume, double pan) {
    // An empty set means every name is accepted, so passing an empty list is the same as passing
    // none. A refused name uses up no id.
    if (!known_.empty() && !known_.contains(name)) return -1;
    const int id = nextId_++;
    channels_.emplace(id, Channel{name, loops, volume, pan});
    return id;
}

void SilentSoundPlayer::stop(int channel) {
    finish(channel);
}

void SilentSoundPlayer::setVolume(int channel, double volume) {
    if (Channel* c = find(channel)) c->volume = volume;
}

void SilentSoundPlayer::setPan(int channel, double pan) {
    if (Channel* c = find(channel)) c->pan = pan;
}

bool SilentSoundPlayer::isPlaying(int channel) const {
    const Channel* c = this->channel(channel);
    return c && c->playing;
}

const SilentSoundPlayer::Channel* SilentSoundPlayer::channel(int id) const {
    const auto it = channels_.find(id);
    return it == channels_.end() ? nullptr : &it->second;
}

// The map is ordered by id and ids only rise, so this is the order of the calls, with stopped
// channels included.
std::vector<std::string> SilentSoundPlayer::played() const {
    std::vector<std::string> names;
    for (const auto& [id, c] : channels_) names.push_back(c.name);
    return names;
}

void SilentSoundPlayer::finish(int channel) {
    if (Channel* c = find(channel)) c->playing = false;
}

SilentSoundPlayer::Channel* SilentSoundPlayer::find(int channel) {
    const auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}
