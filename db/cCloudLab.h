#pragma once

#include "db/CloudUpdate.h"
#include "platform/http/HttpClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class NewItemsBadge;
class cDb;

// Asks the cloud lab service, once per start, for the substance and reaction rows that are
// newer than the version the database has, and adds what the answer brings.
class cCloudLab {
  public:
    static constexpr const char* kUpdatePath = "/CloudLab/DDbRequest.aspx";

    // serviceBase: scheme and host of the service; empty turns updates off.
    cCloudLab(HttpClient& http, std::string serviceBase);

    NewItemsBadge* iPan = nullptr;
    cDb* cDbs = nullptr;

    // Remembers the panel (may be none) and the database, and takes the database's version.
    void iSetPan(NewItemsBadge* panel, cDb& db);
    // Sends the update request. `finished`, when given, hears what came of it, also when no
    // request could be sent.
    void cLoad(std::function<void(const CloudUpdate&)> finished = {});
    // Handles a whole answer text.
    CloudUpdate cAnswer(const std::string& answer);

  private:
    HttpClient& http_;
    std::string base_;
    std::unique_ptr<HttpRequest> request_;
};
