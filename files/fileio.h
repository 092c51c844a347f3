#pragma once

// Whole-file reading and crash-safe replacing. Both describe a failure in the words of the error
// box, naming the file, and leave the caller to show it.

#include <string>
#include <string_view>

// Reads every byte of the file into contents.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error);
// Writes data to a new file beside path and renames it over path, so that path holds either
// its old bytes or all of the new ones, whatever happens during the write.
bool ReplaceFile(const std::string& path, std::string_view data, std::string& error);
