// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What makes two levels the same puzzle: the same walls, boxes and targets seen from the pusher,
// whichever of the eight rotations and mirrors it is drawn in, whatever floor or walls lie outside
// the walls that close it in, and wherever the pusher starts within the area it can walk.

#include <string>

#include "store/uglobal.h"

// Sixteen hexadecimal digits, equal for levels that are the same puzzle in that sense.
std::string LevelIdentity(const TLevel& level);

// The shape of the level's floor alone: the cells inside the walls that close the pusher in, boxes
// and targets counted as floor, in whichever of the eight rotations and mirrors gives the smallest
// text ("WxH:" then the rows, 'f' for floor and '#' for the rest). Equal for levels drawn on the
// same floor however they are turned, whatever stands on it; empty for a level without floor.
std::string FloorShape(const TLevel& level);
