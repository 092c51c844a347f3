// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turning text into levels and levels into text: the block reader, the database file, the
// built-in default database, and single-level XSB files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/levelbudget.h"
#include "store/uglobal.h"

// The largest file read. A database within MaxDatabaseBytes writes at most three bytes for each
// byte it costs (a cell, or a row's line end), so every file it was saved to is below this.
inline constexpr int64_t MaxFileBytes = 3 * MaxDatabaseBytes;

// Appends one level read from a block of lines (map rows hold '#', field lines '=', everything
// else is ignored) and selects level 0 when nothing was selected. Never rejects a block. A block
// whose grid would exceed MaxLevelCells gets no grid at all; the file readers refuse such
// files before they get here.
void AddLevelFromLines(const std::vector<std::string>& lines);
// Appends a level and selects level 0 when nothing was selected; the one way the readers add.
void AppendLevel(TLevel level);
// Puts these levels in the database's place (the database's in theirs) and selects the first.
void ReplaceLevels(std::vector<TLevel>& levels);
// The number of cells the grid of this block would have.
int64_t BlockCellCount(const std::vector<std::string>& lines);

// The built-in database text, byte for byte as resources/default.lvc.
std::string_view DefaultDatabaseText();
// Empties the database, then appends one level per closing tag. A text that would need more
// memory than a level file may claim (see TryReadDatabaseText) leaves the database untouched.
void ReadDatabaseText(std::string_view text);
// As ReadDatabaseText, answering false (and changing nothing) when a level of the text exceeds
// MaxLevelCells or the levels together exceed MaxDatabaseBytes (malformed tags can make a small
// text ask for the same lines again and again).
bool TryReadDatabaseText(std::string_view text);
// Every level in database order, in the written form of a database file.
std::vector<std::string> DatabaseLines();
// The same lines as one text, CR LF after each: JoinLines(DatabaseLines()) without the list.
std::string DatabaseText();

// One level in the written form of an XSB file.
std::vector<std::string> XsbLines(const TLevel& level);
// The same lines as one text: JoinLines(XsbLines(level)) without the list.
std::string XsbText(const TLevel& level);
// Appends one level read from an XSB text; a field line's first ':' or '=' ends its key.
void ReadXsbText(std::string_view text);

// The data step of Level > New: appends the template level (a 7 x 7 walled room with the pusher
// in its middle) and selects it. No refresh; the frame opens the Editor and refreshes. When the
// database has no room left for it, shows the error box, changes nothing and answers false.
bool AddNewLevel();

void LoadDefaultDatabase();    // replaces the database; no refresh
void ReloadDefaultDatabase();  // after a confirmation, LoadDefaultDatabase then RefreshViews
// File > Open. The whole file is read first: a file that cannot be read, whose levels would pass
// the budget, or that is not empty and yet holds no level, leaves the database, the selection and
// the windows as they were and shows the error box naming the file.
void OpenDatabase();
// File > Save. Writes beside the target and renames over it, so a failed write leaves any
// earlier file whole.
void SaveDatabase();
// Level > Import: one level per file, appended while they stay within the budget.
void ImportXsbLevels();
// The level files of the command line: every level of each collection (.sok, .xsb, .txt, SLC;
// one level or many), appended after the database, the first of them selected, then the windows
// refreshed. All or nothing: a file that cannot be read, that holds no level, or whose levels would
// pass the budget shows the error box naming it (and the line at fault) and nothing is added.
bool AddLevelCollections(const std::vector<std::string>& paths);
void ExportXsbLevel();
