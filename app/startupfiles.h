// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files named on the command line, opened at start-up by the very routine of File > Open, or
// read as level collections (every level of each file), bounded and refused in the same way and
// named in the same words.

#include <string>
#include <vector>

// Opens the database (which replaces the built-in one) or adds the levels of the collections
// (appended to it, the first of them selected); with neither it does nothing. Call it once the
// windows exist and before the frame is shown. All or nothing: when any file cannot be read, the
// database, the selection and the windows stay as they were. The error boxes are not shown here but
// queued for the event loop, so that they come up over the frame once it is on the screen, through
// whatever platform is installed then.
void OpenStartupFiles(const std::string& database, const std::vector<std::string>& levelFiles);
