#pragma once

#include "db/CloudAnswer.h"
#include "db/CloudRowBatch.h"
#include "db/CloudUpdate.h"
#include "platform/http/HttpClient.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

class NewItemsBadge;
class cDb;

// Asks the cloud lab service, once per start, for the substance and reaction rows that are
// newer than the version the database has, and adds what the answer brings. The rows of an
// answer are read, put in the tables and handed to the store in slices of about
// kSliceBudget, and then written at once with the new version, off the frame loop: the
// outcome is told (and the badge shown) once the write is done.
class cCloudLab {
  public:
    static constexpr const char* kUpdatePath = "/CloudLab/DDbRequest.aspx";
    static constexpr std::chrono::milliseconds kSliceBudget{8};

    // Runs a slice of work again and again (once a frame, say) until it returns true.
    using SliceRunner = std::function<void(std::function<bool()> slice)>;

    // serviceBase: scheme and host of the service; empty turns updates off. Refused answers
    // and rows are told on `messages`.
    cCloudLab(HttpClient& http, std::string serviceBase, std::ostream& messages = std::cerr);
    ~cCloudLab();

    NewItemsBadge* iPan = nullptr;
    cDb* cDbs = nullptr;
    // How the slices of an answer are run; without one they run back to back at once.
    SliceRunner runSlices;

    // Remembers the panel (may be none) and the database, and takes the database's version.
    void iSetPan(NewItemsBadge* panel, cDb& db);
    // Sends the update request. `finished`, when given, hears what came of it, also when no
    // request could be sent.
    void cLoad(std::function<void(const CloudUpdate&)> finished = {});
    // Handles a whole answer text; `finished` hears what came of it once its rows are in.
    void cAnswer(const std::string& answer, std::function<void(const CloudUpdate&)> finished);

  private:
    struct Applying;
    // One slice of the answer being applied; true when it is done.
    bool applySlice();
    // Takes what the read rows bring into the job's outcome, and logs the refused ones.
    void noteRows(Applying& job);
    // Tells the outcome once the store has written the rows, or could not.
    void finish(Applying& job);

    HttpClient& http_;
    std::string base_;
    std::ostream& messages_;
    std::unique_ptr<HttpRequest> request_;
    std::unique_ptr<Applying> applying_;
};
