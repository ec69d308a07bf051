// Settings supplied at install time: the INI file, where it is looked for, and what it sets.
#include "platform/config/ServiceSettings.h"
#include "platform/config/IniFile.h"
#include "platform/config/UserFolders.h"
#include "tests/fixtures/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(IniFile, SectionsCommentsBlanksAndQuotes) {
    const auto values = parseIni("top = 1\n"
                                 "; a comment\n"
                                 "# another = 2\n"
                                 "[cloud]\r\n"
                                 "  service  =  https://lab.example/  \r\n"
                                 "quoted = \" spaced \"\n"
                                 "empty =\n"
                                 "no equals sign\n"
                                 "= no name\n"
                                 "[ push ]\n"
                                 "master_secret = a=b\n");
    const std::map<std::string, std::string> expected{{"top", "1"},
                                                      {"cloud.service", "https://lab.example/"},
                                                      {"cloud.quoted", " spaced "},
                                                      {"cloud.empty", ""},
                                                      {"push.master_secret", "a=b"}};
    EXPECT_EQ(values, expected);
}

TEST(ServiceSettings, FileValuesOverrideTheBuildDefaults) {
    TempFolder folder;
    std::ofstream(folder / "corvane.ini") << "[cloud]\nservice = https://lab.example\n"
                                             "[share]\nviewer =\ntwitter = twitter.example\n"
                                             "[push]\nprovider = https://push.example\n"
                                             "application_key = key22\nmaster_secret = secret22\n";
    const auto settings = ServiceSettings::load(folder / "corvane.ini");
    EXPECT_EQ(settings.cloudService, "https://lab.example");
    EXPECT_EQ(settings.webViewer, "");
    EXPECT_EQ(settings.twitterShare, "twitter.example");
    EXPECT_EQ(settings.facebookShare, ServiceSettings::buildDefaults().facebookShare);
    EXPECT_EQ(settings.pushProvider, "https://push.example");
    EXPECT_EQ(settings.pushApplicationKey.reveal(), "key22");
    EXPECT_EQ(settings.pushMasterSecret.reveal(), "secret22");
}

TEST(ServiceSettings, MissingFileLeavesTheDefaultsAndNoCredentials) {
    const auto settings = ServiceSettings::load("/nonexistent/corvane.ini");
    EXPECT_EQ(settings.cloudService, ServiceSettings::buildDefaults().cloudService);
    EXPECT_TRUE(settings.pushApplicationKey.empty());
    EXPECT_TRUE(settings.pushMasterSecret.empty());
}

// Sets environment variables for one test and puts them back after it.
class UserFoldersTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void put(const std::string& name, const char* value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(UserFoldersTest, XdgFoldersWhenAbsoluteElseUnderHome) {
    put("HOME", "/home/student");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/xdg/data", "/xdg/data/corvane", "/xdg/config/corvane"},
        {"relative/data", "/home/student/.local/share/corvane", "/home/student/.config/corvane"},
        {nullptr, "/home/student/.local/share/corvane", "/home/student/.config/corvane"},
    };
    for (const auto& [xdgData, data, config] : cases) {
        put("XDG_DATA_HOME", xdgData);
        put("XDG_CONFIG_HOME", xdgData && xdgData[0] == '/' ? "/xdg/config"
                               : xdgData                    ? "relative/config"
                                                            : nullptr);
        EXPECT_EQ(userDataFolder(), data);
        EXPECT_EQ(userConfigFolder(), config);
        EXPECT_EQ(ServiceSettings::userFile(), std::filesystem::path(config) / "corvane.ini");
    }
}

} // namespace
