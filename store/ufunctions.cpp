// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ufunctions.h"

#include <random>

#include "platform/platform.h"
#include "store/uglobal.h"

// Moves the selection through the level database and has the open views follow it. Each selection
// routine sets CurrentLevel before it calls RefreshViews, so a hook that reads it finds the new
// index.
std::function<void()> ReloadPlayView, RedrawEditorView, LoadExtraInfosView;

void RefreshViews() {
  // A view may close another while it reloads, so each hook is tested right before its call.
  if (ReloadPlayView) ReloadPlayView();
  if (RedrawEditorView) RedrawEditorView();
  if (LoadExtraInfosView) LoadExtraInfosView();
}

namespace {
std::mt19937& Generator() {
  // Built at the first draw or seeding; until SeedRandom runs, the fixed seed gives the same
  // sequence in every run.
  static std::mt19937 generator{5489u};
  return generator;
}
}  // namespace

void SeedRandom(uint32_t seed) { Generator().seed(seed); }

int32_t RandomBelow(int32_t n) {
  // The distribution needs 0 <= n - 1. Returning early also consumes no draw.
  if (n <= 1) return 0;
  std::uniform_int_distribution<int32_t> distribution(0, n - 1);
  return distribution(Generator());
}

void SelectFirstLevel() {
  if (LevelCount <= 0) return;
  CurrentLevel = 0;
  RefreshViews();
}

void SelectPreviousLevel() {
  if (LevelCount <= 0) return;
  if (CurrentLevel > 0) --CurrentLevel;
  RefreshViews();
}

void SelectRandomLevel() {
  if (LevelCount <= 0) return;
  // The draw may land on the level already selected.
  CurrentLevel = RandomBelow(LevelCount);
  RefreshViews();
}

void SelectNextLevel() {
  if (LevelCount <= 0) return;
  if (CurrentLevel < LevelCount - 1) ++CurrentLevel;
  RefreshViews();
}

void SelectLastLevel() {
  if (LevelCount <= 0) return;
  CurrentLevel = LevelCount - 1;
  RefreshViews();
}

void WorkInProgress() { Platform().ShowMessage("+++ WORK IN PROGRESS +++"); }
