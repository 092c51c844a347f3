// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole-file reading and crash-safe replacing. Both describe a failure in the words of the error
// box, naming the file, and leave the caller to show it.

#include <cstdint>
#include <string>
#include <string_view>

// Reads every byte of the file into contents. Only a regular file of at most maxBytes is read:
// a pipe, a device, a socket or a folder is refused without waiting on it, and so is a larger
// file (a sparse one of gigabytes costs nothing on disk but everything in memory). May throw
// std::bad_alloc.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error,
                   int64_t maxBytes);
// Writes data to a new file beside path and renames it over path, so that path holds either
// its old bytes or all of the new ones, whatever happens during the write.
bool ReplaceFile(const std::string& path, std::string_view data, std::string& error);
