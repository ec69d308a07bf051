#pragma once

#include "app/AppServices.h"
#include "app/OnlineServices.h"
#include "platform/gui/Clip.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class cDb;
class cDomain;
class iLab;
class iPan;
class iReporter;
class iWelcome;
class NoticeText;
class TextField;
class iPN;
class Uploader;

// The application: it plays the intro, builds the world, the bench, the database and the
// panel, and then drives everything from its one frame handler.
class AppRoot : public Clip {
  public:
    static constexpr int kIntroFrames = 110;
    static constexpr const char* kWelcomeStore = "CorvaneWelcome";
    static constexpr const char* kLabStore = "Corvane_Lab2";

    explicit AppRoot(AppServices services, OnlineServices online = {});
    ~AppRoot() override;

    bool Life = false;
    int pro = -1;
    std::unique_ptr<cDomain> myDomain;
    std::shared_ptr<iLab> myLab;
    std::unique_ptr<cDb> myDb;
    std::shared_ptr<iReporter> myReporter; // the report window, hidden until asked for
    std::shared_ptr<iPan> pPan;
    std::shared_ptr<iWelcome> iWc;
    std::string labFile; // a lab file to start with in place of the stored bench; empty: none
    // Asks the user for a lab file to open, or (`save`) to save to; empty when none was
    // chosen. None where there is no window to ask in.
    std::function<std::string(bool save)> chooseLabFile;

    // The frame step of the built app: the bench, then the world.
    void frameHandler();
    // The application became active again: the push registration repeats.
    void activated();
    // Shows the report window with the report as it stands now.
    void Report();
    // Closes what lies on top, as Escape does: the welcome card, else the report window, else
    // what the panel has open (iPan::closeTopmost); false when nothing is open.
    bool closeTopmost();
    const AppServices& services() const { return services_; }
    // Writes the bench, the panel's counter and the report text to the store in one write.
    void iStore();
    // Rebuilds the bench from the store (at start, on an empty bench).
    void iLoad();
    // Puts the lab of a lab file on the bench in place of the one there; when the file holds
    // no lab the bench stays as it was. Either way, what happened is shown on the screen.
    bool openLab(const std::string& file);
    bool saveLab(const std::string& file);
    // Asks for a lab file with `chooseLabFile`, then saves the bench to it or opens it.
    void chooseAndUseLabFile(bool save);
    // Shows a line for a few seconds over everything; empty hides it.
    void showNotice(const std::string& text);
    // Whether the start-up database update has been asked for and not yet answered.
    bool cloudUpdatePending() const { return cloudPending_; }

  private:
    static constexpr int kSaveNoticeFrames = 150;

    void build();
    // Makes the push registration and starts it, once.
    void startPushRegistration();
    // Gives the settings' share page what it needs, when sharing is on.
    void connectSharing();
    // Rebuilds the bench from a lab text; the panel's counter goes past every loaded name.
    void loadLab(const std::string& text, std::vector<std::string>& passedOver);

    AppServices services_;
    OnlineServices online_;
    std::unique_ptr<iPN> pushRegistration_; // made at the first frame
    std::unique_ptr<Uploader> uploader_;    // shares labs; none without the cloud service
    std::shared_ptr<Clip> intro_;
    std::shared_ptr<NoticeText> saveNotice_;
    int saveNoticeShown_ = 0; // which showing of the notice is on, so an older one hides none
    bool cloudPending_ = false;
};
