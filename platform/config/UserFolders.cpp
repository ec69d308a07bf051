/*
 * Works out the per-user folders from the environment, falling back step by step to a path under
 * the home folder. Finding a path creates nothing; making the folder is a separate call.
 */
#include "platform/config/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Reached when HOME is unset or empty; the account database is asked before settling for the
    // current directory.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

// The folder an XDG variable names; a relative or empty value is ignored, as the rules say.
std::filesystem::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
    // A value such as "~/data" fails this test too, since getenv expands nothing.
    if (const char* value = std::getenv(variable); value && *value == '/')
        return std::filesystem::path(value) / "corvane";
    return homeFolder() / fallbackUnderHome / "corvane";
}

} // namespace

std::filesystem::path userDataFolder() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path userConfigFolder() {
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> prepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return std::nullopt;
    if (std::filesystem::exists(folder, error)) return "it is not a folder";
    // Makes missing parents too, and sets the error afresh, so earlier lookups leave no trace in
    // it.
    std::filesystem::create_directories(folder, error);
    if (error) return "it cannot be made (" + error.message() + ")";
    return std::nullopt;
}
