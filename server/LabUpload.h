#pragma once

#include <optional>
#include <string>

// Why an uploaded lab is not stored: the status to answer and a short reason.
struct UploadRefusal {
    int status;
    std::string why;
};

// The checks on an upload before it is stored: the action "csend", an id of the shared labs'
// form, and content of at most kMaxLabBytes that is UTF-8 and reads as a lab text with
// nothing passed over.
namespace LabUpload {

constexpr size_t kMaxLabBytes = 256 * 1024;

// 36 characters: capital hexadecimal digits in groups of 8-4-4-4-12.
bool isLabId(const std::string& id);

std::optional<UploadRefusal> refusal(const std::optional<std::string>& action,
                                     const std::optional<std::string>& id,
                                     const std::optional<std::string>& content);

} // namespace LabUpload
