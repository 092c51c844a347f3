// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the level pictures show, said in words, for those who cannot see them: the Play and Editor
// windows give these texts to screen readers as their pictures' names and descriptions. Level
// texts are bytes and pass through as they are.

#include <cstdint>
#include <optional>
#include <string>

// "Level 3 of 300: COPPER LOBBY": the place of the level `index` (from 0) among `count`, and its
// title when it has one ("Level 3 of 300"); "No level" when `index` is not in 0 .. count - 1.
std::string LevelCaption(int32_t index, int32_t count, const std::string& title);

// "3 of 5 boxes on targets"; "0 of 1 box on a target" for a single box.
std::string BoxesOnTargets(int64_t placed, int64_t boxes);

// A cell character in the words of the Editor's buttons: "wall", "target", "box", "box on
// target", "Sokoban", "Sokoban on target", and "ground" for anything else.
std::string CellName(char cell);

// A cell of the level picture that the user has just clicked, and what stands there now.
struct TTouchedCell {
  int32_t X = 0, Y = 0;
  char Cell = ' ';
};

// The Editor picture's description: the cell last clicked, counted from 1 as the user counts
// ("Column 3, row 5: box."), then what a left click paints ("Paints wall.").
std::string EditorDescription(const std::optional<TTouchedCell>& touched, char paints);
