// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts for generated levels, from word lists of our own.

#include <string>

// The name of collection number n (0 to 29).
std::string CollectionName(int n);
// A title in capitals for the k-th choice of a seeded sequence; callers skip repeats.
std::string LevelTitle(uint64_t seed, int k);
