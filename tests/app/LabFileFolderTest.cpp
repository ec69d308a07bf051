// Where the lab file dialogs open.
#include "app/LabFileFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A home of its own for the test, so the documents folder it makes is a fresh one.
class LabFileFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = qgetenv("HOME");
        config_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", folder.filePath(".config").toUtf8());
    }
    void TearDown() override {
        qputenv("HOME", home_);
        if (config_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", config_);
    }

    QTemporaryDir folder;

  private:
    QByteArray home_, config_;
};

} // namespace

TEST_F(LabFileFolderTest, OpensInTheDocumentsFolderUntilALabIsChosen) {
    LabFileFolder dialogs;
    const QString documents = folder.filePath("Documents");
    EXPECT_EQ(dialogs.current(), documents);
    EXPECT_TRUE(QDir(documents).exists()) << "a missing documents folder is made";

    const QString labs = folder.filePath("class/week3");
    dialogs.remember(labs + "/titration.corvane");
    EXPECT_EQ(dialogs.current(), labs) << "the folder of the last lab saved or opened";
    dialogs.remember("");
    EXPECT_EQ(dialogs.current(), labs) << "a dialog left without a choice changes nothing";
}
