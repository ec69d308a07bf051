#pragma once

#include <string>

// Formula text with its digits written as subscripts.
class iSubscriptor {
  public:
    // "Al2(SO4)3" becomes "Al₂(SO₄)₃"; a text without digits is returned as it is.
    static std::string iSub(const std::string& text);
};
