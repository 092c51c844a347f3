// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/names.h"

#include <array>
#include <cstdint>

#include "tools/random.h"

namespace {
// Supplies names from fixed word lists: collection names are looked up by number, while level
// titles pair an adjective and a noun drawn from a generator seeded by the caller's values.
// Nothing is remembered between calls. A word's position is what selects it, so reordering or
// resizing a list changes the names that existing numbers and seeds lead to.
constexpr std::array<const char*, 30> Collections = {
    "Morning Chores", "Pantry Shelves", "Garden Shed",   "Loading Bay",    "Cellar Steps",
    "Barn Loft",      "Harbour Crates", "Mill Yard",     "Tea Warehouse",  "Coach House",
    "Brickworks",     "Quarry Road",    "Orchard Store", "Copper Foundry", "Railway Sidings",
    "Salt Cellars",   "Clock Tower",    "Weaving Hall",  "Lantern Works",  "Ice House",
    "Granite Vaults", "Rope Walk",      "Customs House", "Boiler Rooms",   "Lighthouse Stair",
    "Tannery Lanes",  "Observatory",    "Winter Depot",  "Counting House", "Last Lock",
};

constexpr std::array<const char*, 32> Adjectives = {
    "AMBER",  "BRASS", "CEDAR",   "DUSTY",  "EMBER", "FOGGY",   "GILDED", "HOLLOW",
    "IVORY",  "JADE",  "KNOTTED", "LOFTY",  "MOSSY", "NARROW",  "OAKEN",  "PALE",
    "QUIET",  "RUSTY", "SILENT",  "TIMBER", "UPPER", "VELVET",  "WOVEN",  "YELLOW",
    "COPPER", "SMOKY", "WINDING", "LOWER",  "STONY", "TWISTED", "SUNNY",  "MISTY",
};

constexpr std::array<const char*, 32> Nouns = {
    "ALCOVE", "BASIN",   "CORNER", "DOCK",   "ENTRY", "FORGE", "GALLERY", "HATCH",
    "ISLE",   "JETTY",   "KILN",   "LEDGE",  "MAZE",  "NOOK",  "OUTPOST", "PASSAGE",
    "QUAY",   "RAMP",    "STAIR",  "TUNNEL", "VAULT", "WHARF", "YARD",    "ATTIC",
    "BRIDGE", "CHAMBER", "DEPOT",  "GATE",   "LOBBY", "PIER",  "SHELF",   "COURT",
};
}  // namespace

// The remainder keeps the index inside the table, so 30 gives "Morning Chores" again; the 30 here
// must match the array's size.
std::string CollectionName(int n) { return Collections[static_cast<std::size_t>(n) % 30]; }

// 32 adjectives and 32 nouns make 1024 different titles, so a caller that skips repeats cannot
// collect more than that.
std::string LevelTitle(uint64_t seed, int k) {
  // A fresh generator for each k lets any title be asked for directly, without drawing those
  // before it.
  TRandom random(MixSeed(seed, 0x7469746C65ull, static_cast<uint64_t>(k)));
  return std::string(Adjectives[random.Below(Adjectives.size())]) + " " +
         Nouns[random.Below(Nouns.size())];
}
