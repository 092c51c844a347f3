// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The order in which targets can be filled. Worked out backwards from the solved position: the
// box that can be pulled out of the targets with the fewest pulls, the others standing where they
// are, is the one filled last; then the next, and so on. Targets packed tightly in a room have
// to be filled from the far end; scattered ones come out in any order. Guidance for the fast
// search only: nothing is proven by it.

#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/board.h"

// Targets in the order they should be filled; those that could not be ordered come first, in
// board order, and so do all of them on a floor too large to order in maxBytes, or past the
// deadline.
std::vector<TCell> PackingOrder(const TBoard& board, std::chrono::steady_clock::time_point deadline,
                                uint64_t maxBytes);
