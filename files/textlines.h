#pragma once

// Level texts are 8-bit bytes: nothing here converts, adds or recognises a byte-order mark.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The position of the first CR or LF at or after `from`, or the text's size when there is none.
std::size_t FindLineEnd(std::string_view text, std::size_t from);
// Splits at CR LF, at a lone CR and at a lone LF. A last line without a line end is still a
// line; an empty text gives no line.
std::vector<std::string> SplitLines(std::string_view text);
// CR LF after every line, the last one included; no line gives an empty text.
std::string JoinLines(const std::vector<std::string>& lines);
// Remove leading and/or trailing characters of code 32 or less (blanks, tabs, control codes).
std::string Trim(std::string_view s);
std::string TrimRight(std::string_view s);
// Changes a..z only; bytes of 128 and above stay as they are.
std::string UpperCase(std::string_view s);
