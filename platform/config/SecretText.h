#pragma once

#include <string>

// A credential. It has no way onto a stream: whoever needs the text asks for it by name.
class SecretText {
  public:
    SecretText() = default;
    explicit SecretText(std::string text) : text_(std::move(text)) {}

    bool empty() const { return text_.empty(); }
    const std::string& reveal() const { return text_; }

  private:
    std::string text_;
};
