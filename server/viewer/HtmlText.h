#pragma once

#include <string>
#include <string_view>

// Texts of a lab made safe for a web page: every character that markup could read is
// written as an entity, so a lab's texts always show as text.
namespace HtmlText {

// & < > " ' as entities; fit for element text and for quoted attribute values.
std::string escape(std::string_view text);
// A formula such as "Fe(NO3)3", escaped, with the digits that follow a letter or a closing
// parenthesis as subscripts: Fe(NO<sub>3</sub>)<sub>3</sub>.
std::string formula(std::string_view text);
// A text that writes its subscripts with the subscript digits ₀ to ₉ (an equation), escaped,
// with each run of them as <sub>digits</sub>.
std::string subscripts(std::string_view text);

} // namespace HtmlText
