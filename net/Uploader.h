#pragma once

#include "platform/http/HttpClient.h"

#include <functional>
#include <memory>
#include <random>
#include <string>

// Uploads labs to the cloud lab service, one at a time: a new upload drops the one before.
class Uploader {
  public:
    // The service's upload page, and the highest random request number that keeps each
    // request's address unlike the last.
    static constexpr const char* kPath = "/CloudLab/LabSend.aspx";
    static constexpr int kMaxRequestNumber = 9999999;

    Uploader(HttpClient& http, std::string cloudBase);

    // Sends the lab text under the id. completed is called once the service has taken it;
    // a failed or unanswered upload calls nothing.
    void iSend(const std::string& text, const std::string& id, std::function<void()> completed);

  private:
    HttpClient& http_;
    std::string base_; // the service's scheme and host
    // Draws the request numbers.
    std::mt19937 random_{std::random_device{}()};
    std::unique_ptr<HttpRequest> request_; // the upload in flight
};
