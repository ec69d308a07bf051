#pragma once

#include <optional>
#include <string>

// Where a shared lab is announced, and the addresses that open each target.
struct ShareAddresses {
    std::string viewer;   // the web viewer page of shared labs
    std::string facebook; // host of the Facebook share page
    std::string twitter;  // host of the Twitter share page
};

// The text escaped for a link: A-Z a-z 0-9 @ * _ + - . / stay; every other character up to
// code 255 becomes %XX, one above becomes %uXXXX (UTF-16 units). The text is UTF-8.
std::string escapeForLink(const std::string& text);

// The viewer's link to the lab with the id.
std::string viewerLink(const std::string& viewer, const std::string& id);

// The address that opens the target updir ("fb", "tt" or "em") with the viewer link; none
// for another updir.
std::optional<std::string> shareTarget(const std::string& updir, const ShareAddresses& addresses,
                                       const std::string& link);

// The address as a strict web address: spaces, line breaks, other control characters, bytes
// above 127 and the characters no address may hold as %XX; everything else stays.
std::string addressForOpening(const std::string& address);
