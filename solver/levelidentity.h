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
