// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/levelgenerator.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "solver/board.h"
#include "solver/searchsteps.h"
#include "solver/statestore.h"
#include "tools/floordrawing.h"
#include "tools/random.h"

namespace {
TLevel LevelFromRows(const TRows& rows) {
  TLevel level;
  level.Height = static_cast<int32_t>(rows.size());
  level.Width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
  level.Cells.Resize(level.Width, level.Height, ' ');
  for (int32_t y = 0; y < level.Height; ++y) {
    for (int32_t x = 0; x < level.Width; ++x) level.Cells[x][y] = rows[y][x];
  }
  return level;
}

// Breadth-first pulls from the solved arrangement. Each state is the sorted boxes and the
// smallest cell of the pusher's area; its depth is exactly the fewest pushes that solve it.
struct TPullSearch {
  const TBoard& Board;
  int Boxes;
  TStateStore Store;
  std::vector<uint32_t> Parent;
  std::vector<uint32_t> LayerStart;  // first state of each depth; one more entry at the end

  TPullSearch(const TBoard& board, uint32_t limit)
      : Board(board), Boxes(static_cast<int>(board.Targets.size())), Store(Boxes + 1) {
    std::vector<uint8_t> occupied(board.CellCount, 0);
    TReach reach(board.CellCount), childReach(board.CellCount);
    std::vector<uint16_t> state(board.Targets.begin(), board.Targets.end());
    std::sort(state.begin(), state.end());
    state.push_back(0);
    for (TCell target : board.Targets) occupied[target] = 1;
    // Solved with the pusher in any of the areas the boxes leave it.
    for (int c = 0; c < board.CellCount; ++c) {
      if (occupied[c]) continue;
      state[Boxes] = reach.Flood(board, occupied, static_cast<TCell>(c));
      if (Store.Insert(state.data()).Added) Parent.push_back(UINT32_MAX);
    }
    for (TCell target : board.Targets) occupied[target] = 0;
    LayerStart = {0, Store.Size()};
    std::vector<uint16_t> here(Boxes + 1), child(Boxes + 1);
    for (uint32_t i = 0; i < Store.Size() && Store.Size() < limit; ++i) {
      if (i == LayerStart.back()) LayerStart.push_back(Store.Size());
      std::copy_n(Store.State(i), Boxes + 1, here.begin());
      reach.ForEachBoxSide(board, occupied, here.data(), Boxes, [&](int j, TCell box, int d) {
        // The pusher stands beside the box on side d and steps back, drawing the box along.
        const TCell stand = board.Next[box][d];
        if (stand == NoCell || !reach.Reached(stand)) return;
        const TCell back = board.Next[stand][d];
        if (back == NoCell || occupied[back]) return;
        StepState(board, occupied, childReach, here.data(), Boxes, j, stand, back, child.data());
        if (Store.Insert(child.data()).Added) Parent.push_back(i);
      });
    }
    // States found while the last layer was being expanded form one more, possibly partial,
    // layer; their depth is exact all the same.
    if (LayerStart.back() != Store.Size()) LayerStart.push_back(Store.Size());
  }

  int Depths() const { return static_cast<int>(LayerStart.size()) - 1; }

  // Counts how often the pushes from state i to the solved arrangement switch to another box,
  // and how many straight runs of one box they make.
  void Shape(uint32_t i, int& changes, int& lines) const {
    changes = lines = 0;
    TCell lastTo = NoCell;
    int lastDirection = -1;
    for (uint32_t s = i; Parent[s] != UINT32_MAX; s = Parent[s]) {
      // A pull undone is a push: from this state to its parent one box moves one cell.
      const TBoxMove move = MovedBox(Board, Store.State(s), Store.State(Parent[s]), Boxes);
      const bool sameBox = move.From == lastTo;
      if (lastTo != NoCell && !sameBox) ++changes;
      if (!sameBox || move.Direction != lastDirection) ++lines;
      lastTo = move.To;
      lastDirection = move.Direction;
    }
  }
};

// Walls that touch no floor, even at a corner, give way to empty space outside, as far as they
// reach the grid's edge (a thick wall inside the room stays whole), and the grid is cut to the
// walls that remain.
TRows TrimOutside(TRows grid) {
  const int height = static_cast<int>(grid.size()), width = static_cast<int>(grid[0].size());
  auto spare = [&grid, width, height](int x, int y) {
    if (grid[y][x] != '#') return false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && grid[ny][nx] != '#') return false;
      }
    }
    return true;
  };
  TRows out = grid;
  std::vector<std::pair<int, int>> queue;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      if (edge && spare(x, y)) out[y][x] = ' ', queue.emplace_back(x, y);
    }
  }
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const int nx = queue[i].first + DirectionDx[d], ny = queue[i].second + DirectionDy[d];
      if (nx < 0 || ny < 0 || nx >= width || ny >= height || out[ny][nx] != '#') continue;
      if (spare(nx, ny)) out[ny][nx] = ' ', queue.emplace_back(nx, ny);
    }
  }
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (out[y][x] == '#') {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  TRows cut;
  for (int y = top; y <= bottom; ++y) cut.push_back(out[y].substr(left, right - left + 1));
  return cut;
}

// The solution from state start, the pusher on cell pusher, with the fewest pushes and, among
// those, the fewest moves. Each push of a solution with the fewest pushes leads to a state one
// layer nearer the solved arrangement, and the layers below the start's are complete, so one
// pass layer by layer, keeping for each state and pusher cell the fewest moves that reach it,
// finds it; ties go to the first found, so the answer follows from the search alone. Empty when
// no push leads down, which the depths of the pull search rule out.
std::string FewestMoves(const TPullSearch& search, uint32_t start, int depth, TCell pusher) {
  const TBoard& board = search.Board;
  const int boxes = search.Boxes;
  struct TNode {
    uint32_t State;
    TCell Pusher;
    uint32_t Moves;
    uint32_t Parent;
  };
  std::vector<TNode> nodes{{start, pusher, 0, UINT32_MAX}};
  std::vector<uint8_t> occupied(board.CellCount, 0);
  TReach reach(board.CellCount), childReach(board.CellCount);
  std::vector<uint16_t> child(boxes + 1);
  std::size_t layerBegin = 0;
  for (int d = depth; d > 0; --d) {
    const std::size_t layerEnd = nodes.size();
    const uint32_t lowest = search.LayerStart[d - 1], end = search.LayerStart[d];
    std::unordered_map<uint64_t, uint32_t> found;  // state and pusher cell to their node
    for (std::size_t n = layerBegin; n < layerEnd; ++n) {
      const TNode here = nodes[n];
      const uint16_t* state = search.Store.State(here.State);
      for (int j = 0; j < boxes; ++j) occupied[state[j]] = 1;
      reach.Flood(board, occupied, here.Pusher);
      for (int j = 0; j < boxes; ++j) {
        for (int dir = 0; dir < 4; ++dir) {
          const TCell box = state[j], behind = board.Next[box][dir ^ 2];
          const TCell to = board.Next[box][dir];
          if (behind == NoCell || to == NoCell || occupied[to] || !reach.Reached(behind)) continue;
          StepState(board, occupied, childReach, state, boxes, j, to, box, child.data());
          const uint32_t index = search.Store.Find(child.data());
          if (index < lowest || index >= end) continue;
          const uint32_t moves = here.Moves + reach.Distance(behind) + 1;
          const uint64_t key = uint64_t(index) * board.CellCount + box;
          const auto [at, added] = found.emplace(key, static_cast<uint32_t>(nodes.size()));
          if (added) {
            nodes.push_back({index, box, moves, static_cast<uint32_t>(n)});
          } else if (moves < nodes[at->second].Moves) {
            nodes[at->second].Moves = moves;
            nodes[at->second].Parent = static_cast<uint32_t>(n);
          }
        }
      }
      for (int j = 0; j < boxes; ++j) occupied[state[j]] = 0;
    }
    if (nodes.size() == layerEnd) return "";
    layerBegin = layerEnd;
  }
  uint32_t best = static_cast<uint32_t>(layerBegin);
  for (std::size_t n = layerBegin; n < nodes.size(); ++n) {
    if (nodes[n].Moves < nodes[best].Moves) best = static_cast<uint32_t>(n);
  }
  std::vector<uint32_t> path;
  for (uint32_t n = best; n != UINT32_MAX; n = nodes[n].Parent) path.push_back(n);
  std::reverse(path.begin(), path.end());
  std::string solution;
  for (std::size_t k = 1; k < path.size(); ++k) {
    const TNode& before = nodes[path[k - 1]];
    const uint16_t* state = search.Store.State(before.State);
    const TBoxMove move = MovedBox(board, state, search.Store.State(nodes[path[k]].State), boxes);
    if (move.Direction == 4) return "";
    for (int j = 0; j < boxes; ++j) occupied[state[j]] = 1;
    const bool walked = AppendWalk(board, occupied, before.Pusher,
                                   board.Next[move.From][move.Direction ^ 2], solution);
    for (int j = 0; j < boxes; ++j) occupied[state[j]] = 0;
    if (!walked) return "";
    solution.push_back(PushLetters[move.Direction]);
  }
  return solution;
}

// Plays solution from the laid-out arrangement (boxes, pusher) and marks every cell that the
// pusher or a box stands on in used, and every cell a box leaves in left.
void MarkSolution(const TBoard& board, const uint16_t* boxes, int count, TCell pusher,
                  const std::string& solution, std::vector<uint8_t>& used,
                  std::vector<uint8_t>& left) {
  std::vector<uint8_t> box(board.CellCount, 0);
  for (int j = 0; j < count; ++j) box[boxes[j]] = used[boxes[j]] = 1;
  used[pusher] = 1;
  for (const char step : solution) {
    int d = 0;
    while (MoveLetters[d] != step && PushLetters[d] != step) ++d;
    pusher = board.Next[pusher][d];
    used[pusher] = 1;
    if (box[pusher]) {
      const TCell to = board.Next[pusher][d];
      box[pusher] = 0;
      box[to] = used[to] = 1;
      left[pusher] = 1;
    }
  }
}

}  // namespace

std::string CanonicalShape(const TLevel& level) {
  std::string best;
  for (int orientation = 0; orientation < 8; ++orientation) {
    const bool swap = orientation & 4;
    const int32_t width = swap ? level.Height : level.Width;
    const int32_t height = swap ? level.Width : level.Height;
    std::string text;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        int32_t sx = swap ? y : x, sy = swap ? x : y;
        if (orientation & 1) sx = level.Width - 1 - sx;
        if (orientation & 2) sy = level.Height - 1 - sy;
        char c = level.Cells[sx][sy];
        if (c == '@') c = ' ';
        if (c == '+') c = '.';
        text.push_back(c);
      }
      text.push_back('|');
    }
    if (best.empty() || text < best) best = text;
  }
  return best;
}

TGenerated GenerateLevel(uint64_t seed, const TGenerateParams& params) {
  TGenerated out;
  TRandom random(seed);
  const int smallest = std::max(params.MinRoom, params.Boxes * 3 + 4);
  TRows room = DrawFloor(random, random.Between(smallest, std::max(smallest, params.MaxRoom)),
                         params.MaxWidth, params.MaxHeight);
  std::vector<std::pair<int, int>> floor;
  for (int y = 0; y < static_cast<int>(room.size()); ++y) {
    for (int x = 0; x < static_cast<int>(room[y].size()); ++x) {
      if (room[y][x] == ' ') floor.emplace_back(x, y);
    }
  }
  const int roomSize = static_cast<int>(floor.size());
  if (roomSize < smallest || roomSize > params.MaxRoom) {
    out.Why = "room of " + std::to_string(roomSize) + " cells";
    return out;
  }
  // Targets on floor chosen at random; the pusher anywhere else, only to tell the board where
  // the floor is.
  if (params.TargetsTogether) {
    // A patch of the room: the floor nearest to a random cell, in breadth-first order.
    std::vector<std::pair<int, int>> order{floor[random.Below(floor.size())]};
    std::vector<std::string> seen = room;
    seen[order[0].second][order[0].first] = 'x';
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (int d = 0; d < 4; ++d) {
        const int nx = order[i].first + DirectionDx[d], ny = order[i].second + DirectionDy[d];
        if (seen[ny][nx] == ' ') seen[ny][nx] = 'x', order.emplace_back(nx, ny);
      }
    }
    floor = order;
  } else {
    for (std::size_t i = 0; i < static_cast<std::size_t>(params.Boxes); ++i) {
      std::swap(floor[i], floor[i + random.Below(floor.size() - i)]);
    }
  }
  for (int i = 0; i < params.Boxes; ++i) room[floor[i].second][floor[i].first] = '*';
  TRows marked = room;
  marked[floor[params.Boxes].second][floor[params.Boxes].first] = '@';
  const TBoard board(LevelFromRows(marked));
  if (!board.Problem.empty()) {
    out.Why = board.Problem;
    return out;
  }
  const TPullSearch search(board, params.PullStates);
  const int farthest = search.Depths() - 1;

  // Every arrangement in reach of the push range is a candidate. A first, cheap score: the
  // pushes it needs beyond the lone-box matching (the detour it can have at most), then its
  // pushes. The best few are then scored also by how often their solution turns to another box
  // and starts a new line; the first found wins a tie.
  struct TCandidate {
    int64_t Score;
    uint32_t Index;
    int Depth;
  };
  std::vector<TCandidate> candidates;
  const int deepest = std::min(farthest, params.MaxPushes);
  for (int depth = std::max(params.MinPushes, 1); depth <= deepest; ++depth) {
    for (uint32_t i = search.LayerStart[depth]; i < search.LayerStart[depth + 1]; ++i) {
      const uint16_t* state = search.Store.State(i);
      int onTarget = 0;
      for (int j = 0; j < params.Boxes; ++j) onTarget += board.IsTarget[state[j]];
      if (onTarget > params.MaxBoxesOnTarget) continue;
      const int detour = depth - static_cast<int>(board.LowerBound(state, params.Boxes));
      if (detour < params.MinDetour) continue;
      candidates.push_back({int64_t(detour) * 4 + depth, i, depth});
    }
  }
  if (candidates.empty()) {
    out.Why = "no arrangement in range (farthest " + std::to_string(farthest) + ")";
    return out;
  }
  const std::size_t keep = std::min<std::size_t>(48, candidates.size());
  std::partial_sort(candidates.begin(), candidates.begin() + keep, candidates.end(),
                    [](const TCandidate& a, const TCandidate& b) {
                      return a.Score != b.Score ? a.Score > b.Score : a.Index < b.Index;
                    });
  TCandidate chosen = candidates[0];
  int64_t bestScore = -1;
  for (std::size_t k = 0; k < keep; ++k) {
    int changes = 0, lines = 0;
    search.Shape(candidates[k].Index, changes, lines);
    const int64_t score = candidates[k].Score + 3 * changes + 2 * lines;
    if (score > bestScore) bestScore = score, chosen = candidates[k];
  }

  // Lay the chosen arrangement out: boxes, then the pusher on a random cell of its area.
  TRows rows = room;
  for (auto& row : rows) {
    for (char& c : row) {
      if (c == '*') c = '.';
    }
  }
  const uint16_t* state = search.Store.State(chosen.Index);
  std::vector<uint8_t> occupied(board.CellCount, 0);
  for (int j = 0; j < params.Boxes; ++j) {
    occupied[state[j]] = 1;
    char& c = rows[board.CellY[state[j]]][board.CellX[state[j]]];
    c = c == '.' ? '*' : '$';
  }
  TReach reach(board.CellCount);
  reach.Flood(board, occupied, state[params.Boxes]);
  std::vector<TCell> area = reach.Cells();
  std::sort(area.begin(), area.end());
  const TCell pusher = area[random.Below(area.size())];
  char& p = rows[board.CellY[pusher]][board.CellX[pusher]];
  p = p == '.' ? '+' : '@';

  // The pull search's depths are exact, so the level's fewest pushes are known without a
  // solver, and the solution follows from them too: the generator's output never changes with
  // the solver's strength.
  // Floor that this solution never enters only widens the search; as wall it leaves the solution
  // as it was, and every solution of the walled level was one before, so neither the fewest
  // pushes nor the fewest moves can change. A box that never leaves its target is no more than
  // wall to the solution either, and would stand walled in: it goes with its target.
  const std::string solution = FewestMoves(search, chosen.Index, chosen.Depth, pusher);
  if (solution.empty()) {
    out.Why = "the reverse search's solution could not be walked";
    return out;
  }
  std::vector<uint8_t> used(board.CellCount, 0), left(board.CellCount, 0);
  MarkSolution(board, state, params.Boxes, pusher, solution, used, left);
  for (int j = 0; j < params.Boxes; ++j) {
    if (!left[state[j]]) used[state[j]] = 0;
  }
  for (int c = 0; c < board.CellCount; ++c) {
    if (!used[c]) rows[board.CellY[c]][board.CellX[c]] = '#';
  }
  out.Level = LevelFromRows(TrimOutside(rows));
  out.Solution = solution;
  out.Pushes = chosen.Depth;
  out.Moves = static_cast<int>(solution.size());
  out.Stats = MeasureLevel(out.Level, out.Solution);
  if (!out.Stats.Problem.empty()) {
    out.Why = "the solution does not measure: " + out.Stats.Problem;
    return out;
  }
  out.Made = true;
  return out;
}
