#pragma once

#include <string>
#include <vector>

// The answer of the cloud service to a database update request, taken apart into its fields
// and rows. An answer too big to handle, or with a version that is no short number, is
// refused whole.
struct CloudAnswer {
    static constexpr size_t kMaxBytes = size_t{4} * 1024 * 1024;
    static constexpr size_t kMaxRows = 5000; // substance and reaction rows together
    static constexpr size_t kMaxVersionDigits = 20;

    std::string refusal; // why the answer is refused; empty when it is not
    std::string status;  // "A" brings an update
    std::string version;
    int announced = 0;                      // the count for the badge, whole and not negative
    std::vector<std::string> substanceRows; // the non-empty row texts, in answer order
    std::vector<std::string> reactionRows;

    bool bringsUpdate() const { return refusal.empty() && status == "A"; }

    static CloudAnswer read(const std::string& text);
};
