// When the store cannot save, the app says so over everything for a few seconds.
#include "tests/fixtures/AppFixture.h"

#include "platform/gui/TextField.h"

namespace {

// A store in memory that can be told to report that it cannot save, as the file store does.
class ComplainingStore : public MemoryStore {
  public:
    void onCannotSave(CannotSave listener) override {
        listener_ = std::move(listener);
        // Replays a problem reported before anyone listened. Without this, a report made before
        // the app is built would never reach it.
        if (listener_ && !problem_.empty()) listener_(problem_);
    }
    // Keeps the text for a later listener and passes it on at once, the empty one too, because an
    // empty problem means that saving works again.
    void report(const std::string& problem) {
        problem_ = problem;
        if (listener_) listener_(problem);
    }

  private:
    CannotSave listener_;
    std::string problem_;
};

class SaveNoticeTest : public AppFixture {
  protected:
    ComplainingStore complaining;

    // Builds a new app on the given store. The old root goes first, since it was built on a
    // reference to the stage that is replaced next.
    void startOver(ComplainingStore& over) {
        root.reset();
        stage = std::make_shared<Stage>();
        root =
            std::make_shared<AppRoot>(AppServices{*stage, over, sound, tilt, desktop, nullptr, ""});
        stage->addChild(root);
    }
    const TextField& notice() { return static_cast<const TextField&>(*root->child("saveNotice")); }
    // The last child is painted last, so being at the back of the list means lying over everything
    // else in the root.
    bool noticeOnTop() { return root->children().back().get() == &notice(); }
};

TEST_F(SaveNoticeTest, ProblemKnownAtStartIsShownOverTheBuiltAppForAWhile) {
    complaining.report("Changes cannot be saved: the disk is full");
    startOver(complaining);
    frames(AppRoot::kIntroFrames + 2);
    EXPECT_TRUE(notice().visible);
    EXPECT_EQ(notice().text(), "Changes cannot be saved: the disk is full");
    EXPECT_TRUE(noticeOnTop());
    frames(200);
    EXPECT_FALSE(notice().visible);
}

TEST_F(SaveNoticeTest, ProblemDuringTheRunIsShownAndTakenBackWhenSavingWorks) {
    startOver(complaining);
    frames(AppRoot::kIntroFrames + 2);
    EXPECT_FALSE(notice().visible);
    complaining.report("Changes cannot be saved: the store is read-only");
    EXPECT_TRUE(notice().visible);
    EXPECT_TRUE(noticeOnTop());
    // The empty text hides the notice at once, with no frame stepped in between.
    complaining.report("");
    EXPECT_FALSE(notice().visible);
}

} // namespace
