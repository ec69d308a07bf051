// The app keeps its bench in the store and opens lab files.
#include "bench/iBase.h"
#include "platform/gui/TextField.h"
#include "tests/fixtures/AppFixture.h"

#include <QTemporaryDir>
#include <fstream>

namespace {

constexpr const char* kLab = "id3_420_600_iDevice_Beaker1_cDevice_true_H2O~80~25~1^_Beaker(250mL)1*"
                             "$$0$30$2$1$1";

class LabFileAppTest : public AppFixture {
  protected:
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path) << text;
        return path;
    }
    void startBuilt() {
        start();
        frames(AppRoot::kIntroFrames + 2);
    }
    std::string notice() const {
        const auto* shown = dynamic_cast<const TextField*>(root->find("saveNotice"));
        return shown && shown->visible ? shown->text().toStdString() : std::string{};
    }
    QTemporaryDir folder;
};

TEST_F(LabFileAppTest, TheStoredBenchComesBackAndTheCounterGoesOn) {
    store.set(AppRoot::kLabStore, "main", kLab);
    store.set(AppRoot::kLabStore, "Num", 2);
    startBuilt();
    const iBase* beaker = root->myLab->view("id3");
    ASSERT_TRUE(beaker);
    EXPECT_TRUE(beaker->iIsLid);
    EXPECT_EQ(panel().num, 5); // past the loaded id3 and the dropper made after it
    frames(31);
    EXPECT_EQ(store.afterCrash().value(AppRoot::kLabStore, "main"), root->myLab->iCode());
}

TEST_F(LabFileAppTest, AFileThatHoldsNoLabLeavesTheBenchAndSaysWhy) {
    store.set(AppRoot::kLabStore, "main", kLab);
    for (const std::string& text :
         {std::string("no lab here"), std::string("a$b\nc$d$e$f$g"), std::string("\xff$$$$$$")}) {
        SCOPED_TRACE(text);
        startBuilt();
        EXPECT_FALSE(root->openLab(file("bad.corvane", text)));
        EXPECT_NE(notice().find("cannot be opened"), std::string::npos) << notice();
        ASSERT_TRUE(root->myLab->view("id3"));
        EXPECT_TRUE(root->myLab->view("id3")->iLife);
    }
}

TEST_F(LabFileAppTest, ASavedLabFileOpensAsTheBenchItWas) {
    store.set(AppRoot::kLabStore, "main", kLab);
    startBuilt();
    const std::string saved = file("saved.corvane", "");
    ASSERT_TRUE(root->saveLab(saved));
    const std::string text = root->myLab->iCode();
    root->myLab->iClear(2);
    EXPECT_TRUE(root->openLab(saved));
    frames(1); // the contents take in their records
    EXPECT_EQ(root->myLab->iCode(), text);
}

} // namespace
