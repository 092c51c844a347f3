// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a piece of work costs: processor time, and the memory it takes at its peak.

#include <cstdint>
#include <functional>

// Processor time of this process so far, in seconds: unlike the wall clock, other programs on a
// shared machine do not count.
double ProcessorSeconds();
// True under make check, where the sanitizers slow every step and reserve memory of their own.
bool Sanitized();
// Runs work in a child process and answers how far its resident memory rose above what it held
// when work began, in bytes; -1 when the child failed or the system cannot tell (work must
// answer true for success).
int64_t PeakMemoryGrowth(const std::function<bool()>& work);
