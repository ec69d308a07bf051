#pragma once

#include "platform/config/SecretText.h"

#include <filesystem>
#include <map>
#include <string>

// The addresses and credentials of the online services, supplied at build or install time.
// An empty value turns its feature off.
struct ServiceSettings {
    std::string cloudService;  // base address (scheme and host) of the cloud lab service
    std::string webViewer;     // the viewer that shared labs open in
    std::string facebookShare; // host of the Facebook share page
    std::string twitterShare;  // host of the Twitter share page
    std::string pushProvider;  // the push provider's web interface
    SecretText pushApplicationKey;
    SecretText pushMasterSecret;

    // The build-time defaults (the credentials have none), then every value the file sets,
    // an empty one too. A missing file leaves the defaults.
    static ServiceSettings load(const std::filesystem::path& iniFile);
    // load of the file in the user's configuration folder.
    static ServiceSettings loadForUser();
    static std::filesystem::path userFile();
    static ServiceSettings buildDefaults();
};
