#include "solver/solver.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "solver/board.h"
#include "solver/replay.h"
#include "solver/searchsteps.h"
#include "solver/statestore.h"

namespace {
using TClock = std::chrono::steady_clock;

class TSearch {
 public:
  TSearch(const TBoard& board, TSolveMode mode, const TSolveLimits& limits,
          TClock::time_point started)
      : board_(board),
        mode_(mode),
        limits_(limits),
        started_(started),
        reported_(started),
        boxCount_(static_cast<int>(board.Boxes.size())),
        store_(boxCount_ + 1),
        reach_(board.CellCount),
        childReach_(board.CellCount),
        occupied_(board.CellCount, 0) {}

  TSolveResult Run();

 private:
  // One waiting state. Key orders the heap: smallest first by its main priority (optimal:
  // pushes so far plus the bound; fast: the bound), then by the second (optimal: moves so far
  // plus the bound; fast: pushes so far), then the deeper state first; the older state wins the
  // remaining ties, so that equal inputs always give equal outputs.
  struct TEntry {
    uint64_t Key;
    uint32_t Index;
  };
  static uint64_t MakeKey(uint64_t priority, uint64_t second, uint64_t pushes) {
    priority = std::min<uint64_t>(priority, (1u << 20) - 1);
    second = std::min<uint64_t>(second, (1u << 28) - 1);
    pushes = std::min<uint64_t>(pushes, 0xFFFF);
    return priority << 44 | second << 16 | (0xFFFF - pushes);
  }
  static bool Later(const TEntry& a, const TEntry& b) {
    return a.Key != b.Key ? a.Key > b.Key : a.Index > b.Index;
  }

  bool Frozen(TCell box, int axis, int& budget);
  bool FreezeDeadlock(TCell moved);
  void Consider(uint32_t parent, const uint16_t* child, uint32_t pushes, uint32_t moves);
  std::size_t MemoryBytes() const;
  // What memory may reach at the next state added: the tables that are full move to larger
  // ones, holding both for a moment.
  std::size_t PeakBytes() const;
  // Sets stop_ to the time or memory limit that has run out, if one has. The clock is read every
  // few calls: a state of a level with a thousand boxes costs milliseconds.
  bool LimitReached();
  bool Reconstruct(uint32_t goal, std::string& solution, int32_t& pushes) const;

  const TBoard& board_;
  TSolveMode mode_;
  TSolveLimits limits_;
  TClock::time_point started_;
  TClock::time_point reported_;
  std::string stop_;
  uint32_t checks_ = 0;
  uint32_t bestBound_ = UINT32_MAX;
  int boxCount_;
  TStateStore store_;
  TReach reach_, childReach_;
  std::vector<uint8_t> occupied_;
  std::vector<uint8_t> onPath_;
  // Per stored state: how it was reached and how dear that was.
  std::vector<uint32_t> parent_, moves_;
  std::vector<uint32_t> pushes_;
  std::vector<uint16_t> bound_;
  std::vector<uint8_t> closed_;
  std::vector<TEntry> heap_;
};

// Whether the box can never move along this axis (0: left-right, 1: up-down), counting walls,
// boxes that are themselves stuck on the other axis, and two dead squares either side. Boxes on
// the current chain count as walls; budget caps the work on crowded levels (running out only
// ever answers "not frozen", which prunes less but never wrongly).
bool TSearch::Frozen(TCell box, int axis, int& budget) {
  if (--budget < 0) return false;
  const TCell a = board_.Next[box][axis], b = board_.Next[box][axis + 2];
  if (a == NoCell || b == NoCell || onPath_[a] || onPath_[b]) return true;
  if (board_.IsDead[a] && board_.IsDead[b]) return true;
  onPath_[box] = 1;
  bool frozen = (occupied_[a] && Frozen(a, 1 - axis, budget)) ||
                (occupied_[b] && Frozen(b, 1 - axis, budget));
  onPath_[box] = 0;
  return frozen;
}

bool TSearch::FreezeDeadlock(TCell moved) {
  // The moved box, and each box beside it that it may have pinned, must not be stuck off a
  // target for good.
  TCell candidates[5] = {moved, NoCell, NoCell, NoCell, NoCell};
  for (int d = 0; d < 4; ++d) {
    const TCell n = board_.Next[moved][d];
    if (n != NoCell && occupied_[n]) candidates[d + 1] = n;
  }
  for (TCell box : candidates) {
    if (box == NoCell || board_.IsTarget[box]) continue;
    int budget = 256;
    if (Frozen(box, 0, budget) && Frozen(box, 1, budget)) return true;
  }
  return false;
}

std::size_t TSearch::MemoryBytes() const {
  return board_.MemoryBytes() + store_.MemoryBytes() + parent_.capacity() * 4 +
         moves_.capacity() * 4 + pushes_.capacity() * 4 + bound_.capacity() * 2 +
         closed_.capacity() + heap_.capacity() * sizeof(TEntry);
}

namespace {
// Bytes a vector holds for a moment when one more element makes it move.
template <class T>
std::size_t GrowthBytes(const std::vector<T>& table) {
  return table.size() < table.capacity() ? 0 : 2 * (table.capacity() + 1) * sizeof(T);
}
}  // namespace

std::size_t TSearch::PeakBytes() const {
  return MemoryBytes() + store_.NextGrowthBytes() + GrowthBytes(parent_) + GrowthBytes(moves_) +
         GrowthBytes(pushes_) + GrowthBytes(bound_) + GrowthBytes(closed_) + GrowthBytes(heap_);
}

bool TSearch::LimitReached() {
  if (!stop_.empty()) return true;
  if (PeakBytes() > limits_.MemoryBytes) stop_ = "memory limit reached";
  if ((++checks_ & 15) == 0 && (limits_.Seconds > 0 || limits_.Progress)) {
    const TClock::time_point now = TClock::now();
    const double seconds = std::chrono::duration<double>(now - started_).count();
    if (limits_.Seconds > 0 && seconds > limits_.Seconds) stop_ = "time limit reached";
    if (limits_.Progress && now - reported_ > std::chrono::milliseconds(250)) {
      reported_ = now;
      limits_.Progress({seconds, store_.Size(), bestBound_ == UINT32_MAX ? 0 : bestBound_});
    }
  }
  return !stop_.empty();
}

void TSearch::Consider(uint32_t parent, const uint16_t* child, uint32_t pushes, uint32_t moves) {
  if (LimitReached()) return;
  uint32_t bound = board_.LowerBound(child, boxCount_);
  if (bound == Unreachable) return;
  // A capped bound is still a consistent lower bound.
  bound = std::min<uint32_t>(bound, Unreachable - 1);
  bestBound_ = std::min(bestBound_, bound);
  const TStateStore::TFound found = store_.Insert(child);
  const uint32_t i = found.Index;
  if (found.Added) {
    parent_.push_back(parent);
    moves_.push_back(moves);
    pushes_.push_back(pushes);
    bound_.push_back(static_cast<uint16_t>(bound));
    closed_.push_back(0);
  } else {
    // Only the optimal search reopens: a cheaper way to a state it has not expanded yet.
    if (mode_ != TSolveMode::optimal || closed_[i]) return;
    if (pushes > pushes_[i] || (pushes == pushes_[i] && moves >= moves_[i])) return;
    parent_[i] = parent;
    moves_[i] = moves;
    pushes_[i] = pushes;
  }
  const TEntry entry{mode_ == TSolveMode::optimal
                         ? MakeKey(uint64_t(pushes) + bound, uint64_t(moves) + bound, pushes)
                         : MakeKey(bound, pushes, pushes),
                     i};
  heap_.push_back(entry);
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

bool TSearch::Reconstruct(uint32_t goal, std::string& solution, int32_t& pushes) const {
  std::vector<uint32_t> chain;
  for (uint32_t i = goal; i != UINT32_MAX; i = parent_[i]) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  std::vector<uint8_t> occupied(board_.CellCount, 0);
  for (TCell box : board_.Boxes) occupied[box] = 1;
  TCell pusher = board_.Pusher;
  solution.clear();
  pushes = 0;
  for (std::size_t k = 1; k < chain.size(); ++k) {
    const uint16_t* before = store_.State(chain[k - 1]);
    const uint16_t* after = store_.State(chain[k]);
    // The one box that left and the one cell it came to.
    const TBoxMove move = MovedBox(board_, before, after, boxCount_);
    if (move.Direction == 4) return false;
    const TCell behind = board_.Next[move.From][move.Direction ^ 2];
    if (!AppendWalk(board_, occupied, pusher, behind, solution)) return false;
    solution.push_back(PushLetters[move.Direction]);
    occupied[move.From] = 0;
    occupied[move.To] = 1;
    pusher = move.From;
    ++pushes;
  }
  return true;
}

TSolveResult TSearch::Run() {
  TSolveResult result;
  auto finish = [&](TSolveStatus status, std::string reason) {
    result.Status = status;
    result.Reason = std::move(reason);
    result.States = store_.Size();
    result.Seconds = std::chrono::duration<double>(TClock::now() - started_).count();
    return result;
  };

  const bool optimal = mode_ == TSolveMode::optimal;
  onPath_.assign(board_.CellCount, 0);
  std::vector<uint16_t> state(board_.Boxes.begin(), board_.Boxes.end());
  for (TCell box : board_.Boxes) occupied_[box] = 1;
  TCell start = board_.Pusher;
  const TCell smallest = reach_.Flood(board_, occupied_, start);
  if (!optimal) start = smallest;
  for (TCell box : board_.Boxes) occupied_[box] = 0;
  state.push_back(start);
  Consider(UINT32_MAX, state.data(), 0, 0);
  if (!stop_.empty()) return finish(TSolveStatus::limitReached, stop_);
  if (heap_.empty()) return finish(TSolveStatus::noSolution, "no box arrangement can be solved");

  std::vector<uint16_t> current(boxCount_ + 1), child(boxCount_ + 1);
  while (!heap_.empty()) {
    // A child refused for a limit is a state never stored: the search ends there, or it would
    // report "no solution" for a space it has not searched.
    if (LimitReached()) return finish(TSolveStatus::limitReached, stop_);
    // Counted between expansions, as the generator's proofs have always counted it.
    if (limits_.MaxStates > 0 && store_.Size() > limits_.MaxStates) {
      return finish(TSolveStatus::limitReached, "state limit reached");
    }
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    const TEntry entry = heap_.back();
    heap_.pop_back();
    const uint32_t index = entry.Index;
    if (closed_[index]) continue;
    if (optimal && entry.Key != MakeKey(uint64_t(pushes_[index]) + bound_[index],
                                        uint64_t(moves_[index]) + bound_[index], pushes_[index])) {
      continue;  // a dearer way to a state that has been improved since
    }
    closed_[index] = 1;
    // Copy out: adding children may move the stored states.
    std::copy_n(store_.State(index), boxCount_ + 1, current.begin());
    if (board_.AllOnTargets(current.data(), boxCount_)) {
      if (!Reconstruct(index, result.Solution, result.Pushes)) {
        return finish(TSolveStatus::unsupported, "the found solution could not be replayed");
      }
      result.Moves = static_cast<int32_t>(result.Solution.size());
      return finish(TSolveStatus::solved, "");
    }
    // Each box pushed in direction d by a pusher that can walk to the cell behind it.
    reach_.ForEachBoxSide(
        board_, occupied_, current.data(), boxCount_, [&](int j, TCell box, int d) {
          if (!stop_.empty()) return;
          const TCell behind = board_.Next[box][d ^ 2], to = board_.Next[box][d];
          if (behind == NoCell || to == NoCell || !reach_.Reached(behind)) return;
          if (occupied_[to] || board_.IsDead[to]) return;
          occupied_[box] = 0;
          occupied_[to] = 1;
          if (!FreezeDeadlock(to)) {
            // The moved box slides into its sorted place.
            std::copy(current.begin(), current.end(), child.begin());
            MoveBoxSorted(child.data(), boxCount_, j, to);
            child[boxCount_] = optimal ? box : childReach_.Flood(board_, occupied_, box);
            Consider(index, child.data(), pushes_[index] + 1u,
                     moves_[index] + reach_.Distance(behind) + 1u);
          }
          occupied_[to] = 0;
          occupied_[box] = 1;
        });
  }
  if (!stop_.empty()) return finish(TSolveStatus::limitReached, stop_);
  return finish(TSolveStatus::noSolution, "every reachable arrangement was searched");
}
}  // namespace

TSolveResult SolveLevel(const TLevel& level, TSolveMode mode, const TSolveLimits& limits) {
  const TClock::time_point started = TClock::now();
  TSolveResult result;
  try {
    TBoardLimits boardLimits;
    if (limits.Seconds > 0)
      boardLimits.Deadline = started + std::chrono::duration_cast<TClock::duration>(
                                           std::chrono::duration<double>(limits.Seconds));
    boardLimits.MemoryBytes = limits.MemoryBytes;
    const TBoard board(level, boardLimits);
    if (!board.LimitReached.empty()) {
      result.Status = TSolveStatus::limitReached;
      result.Reason = board.LimitReached;
    } else if (!board.Problem.empty()) {
      result.Status = TSolveStatus::unsupported;
      result.Reason = board.Problem;
    } else if (board.Hopeless) {
      result.Status = TSolveStatus::noSolution;
      result.Reason = "a box or target is out of reach or stuck";
    } else {
      TSearch search(board, mode, limits, started);
      result = search.Run();
    }
  } catch (const std::bad_alloc&) {
    result = TSolveResult{};
    result.Status = TSolveStatus::limitReached;
    result.Reason = "out of memory";
  }
  // Nothing is answered that the game would not take: the solution is played through by the
  // game's rules, and must win in exactly the moves and pushes it claims.
  if (result.Status == TSolveStatus::solved) {
    const TReplay replay = ReplaySolution(level, result.Solution);
    if (!replay.Won || replay.Moves != result.Moves || replay.Pushes != result.Pushes) {
      result.Status = TSolveStatus::unsupported;
      result.Reason = "the solution found does not replay: " +
                      (replay.Won ? std::string("its counts differ") : replay.Fault);
      result.Solution.clear();
    }
  }
  result.Seconds = std::chrono::duration<double>(TClock::now() - started).count();
  return result;
}
