/*
 * Builds the settings in layers: the build-time defaults first, then whatever the INI file holds
 * written over them, name by name. The per-user variant only chooses which file to read.
 */
#include "platform/config/ServiceSettings.h"

#include "platform/config/IniFile.h"
#include "platform/config/UserFolders.h"

namespace {

// A name the file lacks leaves the target as it was, which is how a default survives.
void take(const std::map<std::string, std::string>& ini, const char* name, std::string& into) {
    if (auto it = ini.find(name); it != ini.end()) into = it->second;
}

// Chosen by the type of the target; the wrapping is spelled out because SecretText's constructor
// is explicit.
void take(const std::map<std::string, std::string>& ini, const char* name, SecretText& into) {
    if (auto it = ini.find(name); it != ini.end()) into = SecretText(it->second);
}

} // namespace

ServiceSettings ServiceSettings::load(const std::filesystem::path& iniFile) {
    ServiceSettings settings = buildDefaults();
    const auto ini = readIniFile(iniFile);
    take(ini, "cloud.service", settings.cloudService);
    take(ini, "share.viewer", settings.webViewer);
    take(ini, "share.facebook", settings.facebookShare);
    take(ini, "share.twitter", settings.twitterShare);
    take(ini, "push.provider", settings.pushProvider);
    take(ini, "push.application_key", settings.pushApplicationKey);
    take(ini, "push.master_secret", settings.pushMasterSecret);
    return settings;
}

ServiceSettings ServiceSettings::loadForUser() {
    return load(userFile());
}

std::filesystem::path ServiceSettings::userFile() {
    return userConfigFolder() / "corvane.ini";
}
