#pragma once

#include "app/AppServices.h"
#include "platform/gui/Clip.h"

#include <memory>

class cDb;
class cDomain;
class iLab;
class iPan;
class iReporter;
class iWelcome;
class TextField;

// The application: it plays the intro, builds the world, the bench, the database and the
// panel, and then drives everything from its one frame handler.
class AppRoot : public Clip {
  public:
    static constexpr int kIntroFrames = 110;
    static constexpr const char* kWelcomeStore = "CorvaneWelcome";

    explicit AppRoot(AppServices services);
    ~AppRoot() override;

    bool Life = false;
    int pro = -1;
    std::unique_ptr<cDomain> myDomain;
    std::shared_ptr<iLab> myLab;
    std::unique_ptr<cDb> myDb;
    std::shared_ptr<iReporter> myReporter; // the report window, hidden until asked for
    std::shared_ptr<iPan> pPan;
    std::shared_ptr<iWelcome> iWc;

    // The frame step of the built app: the bench, then the world.
    void frameHandler();
    // Shows the report window with the report as it stands now.
    void Report();
    const AppServices& services() const { return services_; }
    // Whether the start-up database update has been asked for and not yet answered.
    bool cloudUpdatePending() const { return cloudPending_; }

  private:
    static constexpr int kSaveNoticeFrames = 150;

    void build();
    // Shows a problem of the store for a few seconds over everything; empty hides it.
    void showSaveProblem(const std::string& problem);

    AppServices services_;
    std::shared_ptr<Clip> intro_;
    std::shared_ptr<TextField> saveNotice_;
    int saveNoticeShown_ = 0; // which showing of the notice is on, so an older one hides none
    bool cloudPending_ = false;
};
