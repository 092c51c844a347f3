// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/leveldescriptions.h"

// Builds the words for the level pictures from plain values, with no state kept between calls.
// EditorDescription names both the touched cell and the paint through CellName, so the two share
// one vocabulary.
std::string LevelCaption(int32_t index, int32_t count, const std::string& title) {
  if (index < 0 || index >= count) return "No level";
  std::string caption = "Level " + std::to_string(index + 1) + " of " + std::to_string(count);
  if (!title.empty()) caption += ": " + title;
  return caption;
}

std::string BoxesOnTargets(int64_t placed, int64_t boxes) {
  // Only exactly 1 takes the singular, so no boxes reads "0 of 0 boxes on targets".
  return std::to_string(placed) + " of " + std::to_string(boxes) +
         (boxes == 1 ? " box on a target" : " boxes on targets");
}

std::string CellName(char cell) {
  switch (cell) {
    case '#':
      return "wall";
    case '.':
      return "target";
    case '$':
      return "box";
    case '*':
      return "box on target";
    case '@':
      return "Sokoban";
    case '+':
      return "Sokoban on target";
    default:
      return "ground";
  }
}

std::string EditorDescription(const std::optional<TTouchedCell>& touched, char paints) {
  std::string text;
  if (touched) {
    // Widened before adding 1, which would overflow an int32_t at 2147483647.
    text = "Column " + std::to_string(int64_t{touched->X} + 1) + ", row " +
           std::to_string(int64_t{touched->Y} + 1) + ": " + CellName(touched->Cell) + ". ";
  }
  // With no touched cell, text is still empty here.
  return text + "Paints " + CellName(paints) + ".";
}
