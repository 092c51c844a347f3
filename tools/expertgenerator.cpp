// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/expertgenerator.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>
#include <vector>

#include "solver/board.h"
#include "solver/searchsteps.h"
#include "solver/solver.h"
#include "solver/statestore.h"
#include "tools/floordrawing.h"
#include "tools/random.h"

namespace {
// Whether the wall cell at x, y is a lone stub: a pillar with floor all round, or a bump of one
// cell on a wall, with floor on three sides and a wall behind it that has floor on one side at
// most. A wall that juts out two cells or more is a wall, not a stub.
bool IsStub(const TRows& grid, int x, int y) {
  const int height = static_cast<int>(grid.size()), width = static_cast<int>(grid[0].size());
  if (x < 1 || y < 1 || x > width - 2 || y > height - 2 || grid[y][x] != '#') return false;
  const int around = FloorAround(grid, x, y);
  if (around == 4) return true;
  if (around != 3) return false;
  for (int d = 0; d < 4; ++d) {
    const int wx = x + DirectionDx[d], wy = y + DirectionDy[d];
    if (IsFloor(grid[wy][wx])) continue;
    if (wx < 1 || wy < 1 || wx > width - 2 || wy > height - 2) return true;
    return FloorAround(grid, wx, wy) <= 1;
  }
  return false;
}

// Steps from the start to every cell of the grid over floor, row by row; -1 where none lead.
std::vector<int> WalkDistances(const TRows& grid, std::pair<int, int> start) {
  const int height = static_cast<int>(grid.size()), width = static_cast<int>(grid[0].size());
  std::vector<int> distance(static_cast<std::size_t>(width) * height, -1);
  std::vector<std::pair<int, int>> queue{start};
  distance[start.second * width + start.first] = 0;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const auto [x, y] = queue[i];
    for (int d = 0; d < 4; ++d) {
      const int nx = x + DirectionDx[d], ny = y + DirectionDy[d];
      if (!IsFloor(grid[ny][nx]) || distance[ny * width + nx] >= 0) continue;
      distance[ny * width + nx] = distance[y * width + x] + 1;
      queue.emplace_back(nx, ny);
    }
  }
  return distance;
}

constexpr uint32_t FarTargetsPercent = 70;

// The targets: one patch of floor, or two, each grown cell by cell from a seed towards the cells
// that touch it most, so that the patches come out compact but not square.
std::vector<std::pair<int, int>> PlaceTargets(TRandom& random, const TRows& grid, int count) {
  std::vector<std::pair<int, int>> floor;
  for (int y = 0; y < static_cast<int>(grid.size()); ++y) {
    for (int x = 0; x < static_cast<int>(grid[y].size()); ++x) {
      if (grid[y][x] == ' ') floor.emplace_back(x, y);
    }
  }
  TRows chosen = grid;
  std::vector<std::pair<int, int>> targets;
  const int patches = count >= 6 && random.Below(100) < 35 ? 2 : 1;
  for (int patch = 0; patch < patches; ++patch) {
    const int size = patch + 1 < patches ? count / 2 : count - static_cast<int>(targets.size());
    // Mostly in an outlying part of the floor, a bay that the boxes come out of and go back
    // into through its mouth, which makes the order they go in matter; sometimes anywhere.
    std::vector<std::pair<int, int>> free;
    for (const auto& cell : floor) {
      if (chosen[cell.second][cell.first] == ' ') free.push_back(cell);
    }
    if (random.Below(100) < FarTargetsPercent) {
      const std::vector<int> distance =
          WalkDistances(grid, free[random.Below(static_cast<uint32_t>(free.size()))]);
      const int width = static_cast<int>(grid[0].size());
      std::stable_sort(free.begin(), free.end(), [&](const auto& a, const auto& b) {
        return distance[a.second * width + a.first] > distance[b.second * width + b.first];
      });
      free.resize(std::max<std::size_t>(1, free.size() / 6));
    }
    const std::pair<int, int> seed = free[random.Below(static_cast<uint32_t>(free.size()))];
    chosen[seed.second][seed.first] = '.';
    targets.push_back(seed);
    const std::size_t first = targets.size() - 1;
    while (static_cast<int>(targets.size() - first) < size) {
      // The next cell: beside the patch, touching it most, ties broken at random.
      int bestScore = -1;
      std::pair<int, int> best{-1, -1};
      for (std::size_t i = first; i < targets.size(); ++i) {
        for (int d = 0; d < 4; ++d) {
          const int x = targets[i].first + DirectionDx[d], y = targets[i].second + DirectionDy[d];
          if (chosen[y][x] != ' ') continue;
          int touching = 0;
          for (int e = 0; e < 4; ++e)
            touching += chosen[y + DirectionDy[e]][x + DirectionDx[e]] == '.';
          const int score = touching * 8 + static_cast<int>(random.Below(12));
          if (score > bestScore) bestScore = score, best = {x, y};
        }
      }
      if (bestScore < 0) return {};  // the patch is walled in
      chosen[best.second][best.first] = '.';
      targets.push_back(best);
    }
  }
  return targets;
}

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

// The reverse search: from the solved arrangement, pulls. A node is an arrangement reached by
// one pull from its parent's; the pusher stands where that pull left it.
struct TNode {
  uint32_t Parent = UINT32_MAX;
  TCell BoxFrom = NoCell, BoxTo = NoCell;  // the pull took a box from BoxFrom to BoxTo
  TCell Pusher = NoCell;
  uint16_t Depth = 0;
  uint16_t Changes = 0;  // pulls that took up another box than the pull before
};

class TReverseSearch {
 public:
  TReverseSearch(const TBoard& board, TRandom& random)
      : board_(board),
        boxes_(static_cast<int>(board.Targets.size())),
        seen_(boxes_ + 1),
        occupied_(board.CellCount, 0),
        reach_(board.CellCount),
        childReach_(board.CellCount),
        random_(random) {}

  // Runs the beam to its depth and answers up to `count` arrangements worth laying out, each from
  // another stretch of depths, the most promising first.
  std::vector<uint32_t> Run(int beamWidth, int maxPulls, int minDepth, int count) {
    std::vector<uint32_t> beam = Roots();
    struct TBest {
      int64_t Score;
      uint32_t Node;
    };
    std::vector<TBest> best;  // per depth, the arrangement most worth laying out
    struct TChild {
      int64_t Score;
      uint64_t Tie;
      uint32_t Parent;
      TCell From, To, Pusher;
    };
    std::vector<TChild> children;
    std::vector<uint16_t> child(boxes_ + 1);
    for (int depth = 1; depth <= maxPulls && !beam.empty(); ++depth) {
      children.clear();
      for (const uint32_t p : beam) {
        const uint16_t* here = Boxes(p);
        for (int j = 0; j < boxes_; ++j) occupied_[here[j]] = 1;
        reach_.Flood(board_, occupied_, nodes_[p].Pusher);
        for (int j = 0; j < boxes_; ++j) {
          const TCell box = here[j];
          for (int d = 0; d < 4; ++d) {
            // The pusher stands beside the box on side d and steps back, drawing the box along.
            const TCell stand = board_.Next[box][d];
            if (stand == NoCell || !reach_.Reached(stand)) continue;
            const TCell back = board_.Next[stand][d];
            if (back == NoCell || occupied_[back]) continue;
            std::copy_n(here, boxes_, child.begin());
            MoveBoxSorted(child.data(), boxes_, j, stand);
            occupied_[box] = 0;
            occupied_[stand] = 1;
            child[boxes_] = childReach_.Flood(board_, occupied_, back);
            const int64_t score = Score(child.data(), nodes_[p], box);
            occupied_[stand] = 0;
            occupied_[box] = 1;
            if (!seen_.Insert(child.data()).Added) continue;
            children.push_back({score, random_.Next(), p, box, stand, back});
          }
        }
        for (int j = 0; j < boxes_; ++j) occupied_[here[j]] = 0;
      }
      std::sort(children.begin(), children.end(), [](const TChild& a, const TChild& b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Tie < b.Tie;
      });
      // The best children, no more than a few of one parent, so that the beam keeps several
      // lines of play instead of the neighbours of one.
      beam.clear();
      std::vector<std::pair<uint32_t, int>> taken;  // parent, children kept
      for (const TChild& c : children) {
        if (static_cast<int>(beam.size()) >= beamWidth) break;
        auto it = std::find_if(taken.begin(), taken.end(),
                               [&c](const auto& t) { return t.first == c.Parent; });
        if (it == taken.end()) it = taken.insert(taken.end(), {c.Parent, 0});
        if (it->second >= 3) continue;
        ++it->second;
        beam.push_back(AddNode(c.Parent, c.From, c.To, c.Pusher));
      }
      if (depth >= minDepth) {
        TBest top{INT64_MIN, UINT32_MAX};
        for (const uint32_t n : beam) {
          const int64_t score = LayoutScore(n);
          if (score > top.Score) top = {score, n};
        }
        if (top.Node != UINT32_MAX) best.push_back(top);
      }
    }
    // The best few, at least a stretch of depths apart, so that they are different levels.
    std::sort(best.begin(), best.end(), [this](const TBest& a, const TBest& b) {
      return a.Score != b.Score ? a.Score > b.Score : nodes_[a.Node].Depth < nodes_[b.Node].Depth;
    });
    std::vector<uint32_t> chosen;
    for (const TBest& b : best) {
      if (static_cast<int>(chosen.size()) >= count || b.Score == INT64_MIN) break;
      const int depth = nodes_[b.Node].Depth;
      if (std::any_of(chosen.begin(), chosen.end(),
                      [&](uint32_t c) { return std::abs(nodes_[c].Depth - depth) < 8; })) {
        continue;
      }
      chosen.push_back(b.Node);
    }
    return chosen;
  }

  const TNode& Node(uint32_t n) const { return nodes_[n]; }
  const uint16_t* Boxes(uint32_t n) const { return arrangements_.data() + std::size_t(n) * boxes_; }

 private:
  // The solved arrangement with the pusher in each of the areas the boxes leave it.
  std::vector<uint32_t> Roots() {
    std::vector<uint16_t> state(board_.Targets.begin(), board_.Targets.end());
    std::sort(state.begin(), state.end());
    state.push_back(0);
    for (TCell target : board_.Targets) occupied_[target] = 1;
    std::vector<uint32_t> roots;
    for (int c = 0; c < board_.CellCount; ++c) {
      if (occupied_[c]) continue;
      state[boxes_] = reach_.Flood(board_, occupied_, static_cast<TCell>(c));
      if (!seen_.Insert(state.data()).Added) continue;
      TNode node;
      node.Pusher = static_cast<TCell>(c);
      roots.push_back(static_cast<uint32_t>(nodes_.size()));
      nodes_.push_back(node);
      arrangements_.insert(arrangements_.end(), state.begin(), state.begin() + boxes_);
    }
    for (TCell target : board_.Targets) occupied_[target] = 0;
    return roots;
  }

  uint32_t AddNode(uint32_t parent, TCell from, TCell to, TCell pusher) {
    TNode node;
    node.Parent = parent;
    node.BoxFrom = from;
    node.BoxTo = to;
    node.Pusher = pusher;
    node.Depth = static_cast<uint16_t>(nodes_[parent].Depth + 1);
    node.Changes = static_cast<uint16_t>(nodes_[parent].Changes + (from != nodes_[parent].BoxTo));
    std::vector<uint16_t> boxes(Boxes(parent), Boxes(parent) + boxes_);
    const int j = static_cast<int>(std::find(boxes.begin(), boxes.end(), from) - boxes.begin());
    MoveBoxSorted(boxes.data(), boxes_, j, to);
    arrangements_.insert(arrangements_.end(), boxes.begin(), boxes.end());
    nodes_.push_back(node);
    return static_cast<uint32_t>(nodes_.size() - 1);
  }

  // Boxes that have another in their way: one inside the rectangle between the box and its
  // nearest target. Such a box has to wait for the other or go round it, which is where the order
  // of the pushes starts to matter. Each box counts once, so that a heap of boxes scores no more
  // than boxes spread over the paths.
  int InTheWay(const uint16_t* boxes) const {
    int count = 0;
    for (int j = 0; j < boxes_; ++j) {
      uint16_t nearest = Unreachable;
      TCell goal = NoCell;
      for (std::size_t t = 0; t < board_.Targets.size(); ++t) {
        if (board_.PushDistance[t][boxes[j]] < nearest) {
          nearest = board_.PushDistance[t][boxes[j]];
          goal = board_.Targets[t];
        }
      }
      if (goal == NoCell || nearest == 0) continue;
      const int left = std::min(board_.CellX[boxes[j]], board_.CellX[goal]);
      const int right = std::max(board_.CellX[boxes[j]], board_.CellX[goal]);
      const int top = std::min(board_.CellY[boxes[j]], board_.CellY[goal]);
      const int bottom = std::max(board_.CellY[boxes[j]], board_.CellY[goal]);
      for (int k = 0; k < boxes_; ++k) {
        const int x = board_.CellX[boxes[k]], y = board_.CellY[boxes[k]];
        if (k != j && x >= left && x <= right && y >= top && y <= bottom) {
          ++count;
          break;
        }
      }
    }
    return count;
  }

  // How promising a child is for the beam: pushes it needs at the least, turns from box to box
  // on its way back, boxes in each other's way; a box still on its target counts against it. The
  // occupied cells hold the child's boxes.
  int64_t Score(const uint16_t* boxes, const TNode& parent, TCell pulledBox) const {
    const int64_t bound = board_.LowerBound(boxes, boxes_);
    const int changes = parent.Changes + (pulledBox != parent.BoxTo);
    int onTarget = 0;
    for (int j = 0; j < boxes_; ++j) onTarget += board_.IsTarget[boxes[j]];
    return 2 * bound + 4 * changes + 3 * InTheWay(boxes) - 6 * onTarget;
  }

  // How worth laying out an arrangement is: like the beam's score, but an arrangement whose
  // pusher has a single push to make is never laid out, nor one with two boxes still home.
  int64_t LayoutScore(uint32_t n) {
    const uint16_t* boxes = Boxes(n);
    for (int j = 0; j < boxes_; ++j) occupied_[boxes[j]] = 1;
    reach_.Flood(board_, occupied_, nodes_[n].Pusher);
    int pushes = 0, onTarget = 0;
    for (int j = 0; j < boxes_; ++j) {
      onTarget += board_.IsTarget[boxes[j]];
      for (int d = 0; d < 4; ++d) {
        const TCell behind = board_.Next[boxes[j]][d ^ 2], to = board_.Next[boxes[j]][d];
        if (behind != NoCell && to != NoCell && reach_.Reached(behind) && !occupied_[to] &&
            !board_.IsDead[to]) {
          ++pushes;
        }
      }
    }
    const int64_t crowding = InTheWay(boxes);
    for (int j = 0; j < boxes_; ++j) occupied_[boxes[j]] = 0;
    if (pushes < 2 || onTarget > 1) return INT64_MIN;
    const int64_t bound = board_.LowerBound(boxes, boxes_);
    return 4 * bound + 3 * nodes_[n].Changes + 2 * crowding - 8 * onTarget;
  }

  const TBoard& board_;
  int boxes_;
  TStateStore seen_;
  std::vector<uint8_t> occupied_;
  TReach reach_, childReach_;
  TRandom& random_;
  std::vector<TNode> nodes_;
  std::vector<uint16_t> arrangements_;  // boxes_ cells for each node
};

// The pushes that undo the pulls from node n back to the solved arrangement, with the pusher's
// walks between them, the pusher starting on `pusher`: a solution of the laid-out level. Marks the
// cells it uses in `used` and the cells boxes leave in `left`: 2 where a box stands, 1 where only
// the pusher goes. Empty if a walk fails, which a pull undone never makes.
std::string WayBack(const TBoard& board, const TReverseSearch& search, uint32_t n, TCell pusher,
                    std::vector<uint8_t>& used, std::vector<uint8_t>& left) {
  const int boxes = static_cast<int>(board.Targets.size());
  std::vector<uint8_t> occupied(board.CellCount, 0);
  const uint16_t* start = search.Boxes(n);
  for (int j = 0; j < boxes; ++j) occupied[start[j]] = 1, used[start[j]] = 2;
  used[pusher] = std::max<uint8_t>(used[pusher], 1);
  std::string solution;
  for (uint32_t s = n; search.Node(s).Parent != UINT32_MAX; s = search.Node(s).Parent) {
    const TNode& node = search.Node(s);
    int d = 0;
    while (d < 4 && board.Next[node.BoxTo][d] != node.BoxFrom) ++d;
    if (d == 4) return "";
    const std::size_t walked = solution.size();
    if (!AppendWalk(board, occupied, pusher, node.Pusher, solution)) return "";
    for (std::size_t k = walked; k < solution.size(); ++k) {
      int step = 0;
      while (MoveLetters[step] != solution[k]) ++step;
      pusher = board.Next[pusher][step];
      used[pusher] = std::max<uint8_t>(used[pusher], 1);
    }
    solution.push_back(PushLetters[d]);
    occupied[node.BoxTo] = 0;
    occupied[node.BoxFrom] = 1;
    used[node.BoxFrom] = 2;
    left[node.BoxTo] = 1;
    pusher = node.BoxTo;
  }
  return solution;
}

// Walls that touch no floor, even at a corner, give way to empty space outside as far as they
// reach the grid's edge, and the grid is cut to the walls that remain.
TRows TrimOutside(const TRows& grid) {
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
      if (edge && spare(x, y) && out[y][x] == '#') out[y][x] = ' ', queue.emplace_back(x, y);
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

// Fits the walls to a solution: floor it never uses becomes wall, lone stubs that none of its
// boxes ever stands beside open (they only decorate), and dead ends it never enters become wall.
// `keep` has 'u' where the solution's pusher goes and 'b' where its boxes stand. The solution
// stays a solution: it never touches a cell that changes.
void Tidy(TRows& rows, const TRows& keep) {
  const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rows[y][x] == ' ' && keep[y][x] == ' ') rows[y][x] = '#';
    }
  }
  std::vector<std::pair<int, int>> stubs;
  for (int y = 1; y < height - 1; ++y) {
    for (int x = 1; x < width - 1; ++x) {
      if (!IsStub(rows, x, y)) continue;
      bool touched = false;
      for (int d = 0; d < 4; ++d) touched |= keep[y + DirectionDy[d]][x + DirectionDx[d]] == 'b';
      if (!touched) stubs.emplace_back(x, y);
    }
  }
  for (const auto& [x, y] : stubs) rows[y][x] = ' ';
  FillDeadEnds(rows, &keep);
}

// Where a solution goes on the level in rows: 'u' for the pusher's cells, 'b' for its boxes'.
// The solution must be one the solver answered, which is played through already.
TRows UsedBy(const TRows& rows, std::string_view solution) {
  TRows keep(rows.size(), std::string(rows[0].size(), ' '));
  TRows board = rows;
  int px = 0, py = 0;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      const char c = rows[y][x];
      if (c == '@' || c == '+') px = x, py = y;
      if (c == '$' || c == '*') keep[y][x] = 'b';
    }
  }
  keep[py][px] = 'u';
  for (const char letter : solution) {
    int d = 0;
    while (d < 4 && letter != MoveLetters[d] && letter != PushLetters[d]) ++d;
    if (d == 4) break;
    px += DirectionDx[d], py += DirectionDy[d];
    if (board[py][px] == '$' || board[py][px] == '*') {
      const int bx = px + DirectionDx[d], by = py + DirectionDy[d];
      board[py][px] = board[py][px] == '*' ? '.' : ' ';
      board[by][bx] = board[by][bx] == '.' ? '*' : '$';
      keep[by][bx] = 'b';
    }
    if (keep[py][px] == ' ') keep[py][px] = 'u';
  }
  return keep;
}

// How hard the level looks from its solution: turns from box to box beyond one per box, pushes
// away from the targets, boxes parked and taken up again, its length; a solution that falls into
// many parts is several small puzzles rather than one.
int64_t HardnessScore(const TLevelStats& s) {
  return 3 * int64_t(s.ExtraBoxChanges()) + 3 * int64_t(s.CounterPushes) + 4 * int64_t(s.Reparked) +
         2 * int64_t(s.OffTargetPushes) + s.Pushes / 4 - 6 * int64_t(s.SubProblems - 1);
}

TSolveLimits SolverLimits(uint64_t states) {
  TSolveLimits limits;
  limits.Seconds = 0;  // a time limit would make the output depend on the machine
  limits.MaxStates = states;
  limits.MemoryBytes = 1ull << 30;
  // The proof's states decide which levels are kept: a pruning added to the solver later must not
  // change them, even should it become the default.
  limits.Optimal = PlainOptimalTechniques();
  return limits;
}

// Why a level with these measures is not kept, or empty.
std::string Unsuited(const TExpertParams& params, const TLevelStats& s) {
  if (!s.Problem.empty()) return "the solution does not measure: " + s.Problem;
  // A box that never leaves its target goes with it, and the level has a box fewer than asked.
  if (s.Boxes != params.Boxes) return std::to_string(s.Boxes) + " boxes";
  if (s.ForcedStart) return "forced start";
  if (s.Room < params.MinRoom || s.Room > params.MaxRoom) {
    return "room of " + std::to_string(s.Room) + " cells";
  }
  if (s.Pushes < params.MinPushes) return std::to_string(s.Pushes) + " pushes";
  // Independent errands, each box or group of boxes taken home on its own, are busywork.
  if (s.Errands > 1) return std::to_string(s.Errands) + " errands";
  if (s.DetourPushes() <= 0 && s.CounterPushes == 0 && s.Reparked == 0) {
    return "every box walks straight in";
  }
  return "";
}

// Lays out the arrangement of node n, walls up what its way back never uses, and solves and
// measures the result.
// A level laid out, with its grid before the empty space outside was cut off: the solutions'
// letters are the same on both.
struct TLaidOut {
  TExpertLevel Out;
  TRows Rows;
};

TLaidOut LayOut(const TExpertParams& params, const TRows& room, const TBoard& board,
                const TReverseSearch& search, uint32_t n, TRandom& random) {
  TLaidOut laid;
  TExpertLevel& out = laid.Out;
  const int boxes = static_cast<int>(board.Targets.size());
  const uint16_t* state = search.Boxes(n);
  // The pusher starts anywhere in its area, not pressed against the box it pulled last, where
  // the search left it.
  std::vector<uint8_t> occupied(board.CellCount, 0);
  for (int j = 0; j < boxes; ++j) occupied[state[j]] = 1;
  TReach reach(board.CellCount);
  reach.Flood(board, occupied, search.Node(n).Pusher);
  std::vector<TCell> area = reach.Cells();
  std::sort(area.begin(), area.end());
  const TCell pusher = area[random.Below(static_cast<uint32_t>(area.size()))];
  std::vector<uint8_t> used(board.CellCount, 0), left(board.CellCount, 0);
  if (WayBack(board, search, n, pusher, used, left).empty()) {
    out.Why = "the way back could not be walked";
    return laid;
  }
  TRows rows = room;
  for (int j = 0; j < boxes; ++j) {
    char& c = rows[board.CellY[state[j]]][board.CellX[state[j]]];
    c = c == '.' ? '*' : '$';
  }
  char& p = rows[board.CellY[pusher]][board.CellX[pusher]];
  p = p == '.' ? '+' : '@';
  // A box that never leaves its target is no more than wall to the way back, and would stand
  // walled in: it goes with its target.
  for (int j = 0; j < boxes; ++j) {
    if (!left[state[j]]) used[state[j]] = 0;
  }
  // 'u' where the way back goes, 'b' where a box of it stands.
  TRows keep(room.size(), std::string(room[0].size(), ' '));
  for (int c = 0; c < board.CellCount; ++c) {
    if (!used[c]) rows[board.CellY[c]][board.CellX[c]] = '#';
    if (used[c]) keep[board.CellY[c]][board.CellX[c]] = used[c] == 2 ? 'b' : 'u';
  }
  Tidy(rows, keep);
  out.Level = LevelFromRows(TrimOutside(rows));
  if (out.Level.Width > params.MaxWidth || out.Level.Height > params.MaxHeight) {
    out.Why = "too large";
    return laid;
  }
  const TLevelStats before = MeasureLevel(out.Level, "");
  if (!before.Problem.empty()) {
    out.Why = before.Problem;
    return laid;
  }
  if (before.ForcedStart) {
    out.Why = "forced start";
    return laid;
  }
  if (before.Room < params.MinRoom || before.Room > params.MaxRoom) {
    out.Why = "room of " + std::to_string(before.Room) + " cells";
    return laid;
  }

  // The fast search first: it solves most such levels in a fraction of a second, and the
  // positions it needs tell how hard the level is to search, which counts towards choosing among
  // the arrangements. Only the chosen one goes to the optimal search. The deadlock patterns stay
  // off here: they cost several times the time on a level the search gives up on.
  TSolveLimits limits = SolverLimits(params.FastStates);
  limits.Fast.Patterns = false;
  const TSolveResult solved = SolveLevel(out.Level, TSolveMode::fast, limits);
  out.SolverStates = solved.States;
  out.SolverSeconds = solved.Seconds;
  if (solved.Status != TSolveStatus::solved) {
    out.Why = "unsolved: " + solved.Reason;
    return laid;
  }
  out.Solution = solved.Solution;
  // The fast search's solution may not need all the floor the way back did.
  Tidy(rows, UsedBy(rows, out.Solution));
  out.Level = LevelFromRows(TrimOutside(rows));
  out.Stats = MeasureLevel(out.Level, out.Solution);
  out.Why = Unsuited(params, out.Stats);
  out.Made = out.Why.empty();
  out.Score = HardnessScore(out.Stats) + 15 * std::bit_width(solved.States);
  laid.Rows = std::move(rows);
  return laid;
}

// Fits the walls to the level's solution once more, as long as that changes anything: a solution
// found later may leave floor unused, or stubs without a box beside them, that the first did
// not. A proven level is proven again after a change, since an opened stub could make a shorter
// way; where that proof fails the level keeps its solution, unproven.
void Settle(const TExpertParams& params, TLaidOut& laid) {
  TExpertLevel& level = laid.Out;
  for (int round = 0; round < 4; ++round) {
    const TRows before = laid.Rows;
    Tidy(laid.Rows, UsedBy(laid.Rows, level.Solution));
    if (laid.Rows == before) break;
    level.Level = LevelFromRows(TrimOutside(laid.Rows));
    if (!level.Proven) continue;
    const TSolveResult proof =
        SolveLevel(level.Level, TSolveMode::optimal, SolverLimits(params.ProofStates));
    level.SolverStates += proof.States;
    level.SolverSeconds += proof.Seconds;
    if (proof.Status == TSolveStatus::solved) {
      level.Solution = proof.Solution;
    } else {
      level.Proven = false;
    }
  }
}

// Tries to prove that the level's solution has the fewest pushes. A proof replaces the solution
// with the optimal one; without a proof the shorter of two fast searches' solutions stays and
// the level is marked unproven. The walls are then fitted to the solution kept, which must pass
// the checks again. False when it does not.
bool Prove(const TExpertParams& params, TLaidOut& laid) {
  TExpertLevel& level = laid.Out;
  const TSolveResult proof =
      SolveLevel(level.Level, TSolveMode::optimal, SolverLimits(params.ProofStates));
  level.SolverStates += proof.States;
  level.SolverSeconds += proof.Seconds;
  level.Proven = proof.Status == TSolveStatus::solved;
  if (level.Proven) {
    level.Solution = proof.Solution;
  } else {
    // The fast search with its deadlock patterns often finds a shorter way, and the stored
    // solution, which the measures are taken from, should be as good as can be had.
    const TSolveResult other =
        SolveLevel(level.Level, TSolveMode::fast, SolverLimits(params.FastStates));
    level.SolverStates += other.States;
    level.SolverSeconds += other.Seconds;
    if (other.Status == TSolveStatus::solved && other.Pushes < level.Stats.Pushes) {
      level.Solution = other.Solution;
    }
  }
  Settle(params, laid);
  level.Stats = MeasureLevel(level.Level, level.Solution);
  level.Why = Unsuited(params, level.Stats);
  if (level.Level.Width > params.MaxWidth || level.Level.Height > params.MaxHeight) {
    level.Why = "too large";
  }
  level.Made = level.Why.empty();
  return level.Made;
}
}  // namespace

void FitWalls(std::vector<std::string>& rows, std::string_view solution) {
  Tidy(rows, UsedBy(rows, solution));
}

TExpertLevel GenerateExpertLevel(uint64_t seed, const TExpertParams& params) {
  TExpertLevel out;
  TRandom random(seed);
  // The drawn room has more floor than the level keeps: what the way back never uses is walled.
  const int floorGoal = std::min(
      params.MaxRoom + params.MaxRoom / 4,
      random.Between(params.Boxes * params.DrawnPerBox, params.Boxes * params.DrawnPerBoxMost));
  TRows room = DrawFloor(random, floorGoal, params.MaxWidth, params.MaxHeight);
  if (CountFloor(room) < params.MinRoom || CountFloor(room) < params.Boxes * 4) {
    out.Why = "room of " + std::to_string(CountFloor(room)) + " cells";
    return out;
  }
  const std::vector<std::pair<int, int>> targets = PlaceTargets(random, room, params.Boxes);
  if (static_cast<int>(targets.size()) != params.Boxes) {
    out.Why = "no room for the targets";
    return out;
  }
  TRows marked = room;
  for (const auto& [x, y] : targets) marked[y][x] = '*', room[y][x] = '.';
  // A pusher anywhere else tells the board where the floor is.
  for (int y = 0; y < static_cast<int>(marked.size()) && marked.size(); ++y) {
    const std::size_t x = marked[y].find(' ');
    if (x != std::string::npos) {
      marked[y][x] = '@';
      break;
    }
  }
  const TBoard board(LevelFromRows(marked));
  if (!board.Problem.empty()) {
    out.Why = board.Problem;
    return out;
  }
  TReverseSearch search(board, random);
  const std::vector<uint32_t> chosen =
      search.Run(params.BeamWidth, params.MaxPulls, params.MinPushes, params.Candidates);
  if (chosen.empty()) {
    out.Why = "the pulls found no arrangement";
    return out;
  }
  auto cancelled = [&params, &out] {
    if (!params.Cancel || !params.Cancel->load()) return false;
    out.Made = false;
    out.Why = "cancelled";
    return true;
  };
  std::vector<TLaidOut> laid;
  for (const uint32_t n : chosen) {
    if (cancelled()) return out;
    TLaidOut made = LayOut(params, room, board, search, n, random);
    if (made.Out.Made) {
      laid.push_back(std::move(made));
    } else {
      out.Why = made.Out.Why;
    }
  }
  // The hardest looking first; the first found wins a tie.
  std::stable_sort(laid.begin(), laid.end(),
                   [](const TLaidOut& a, const TLaidOut& b) { return a.Out.Score > b.Out.Score; });
  for (TLaidOut& made : laid) {
    if (cancelled()) return out;
    if (Prove(params, made)) return std::move(made.Out);
    out.Why = "kept solution: " + made.Out.Why;
  }
  return out;
}
