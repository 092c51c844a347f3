// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/solver.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>

#include "solver/assignment.h"
#include "solver/backward.h"
#include "solver/board.h"
#include "solver/chunkedvector.h"
#include "solver/corrals.h"
#include "solver/deadpatterns.h"
#include "solver/featurequeue.h"
#include "solver/goalrooms.h"
#include "solver/penalties.h"
#include "solver/replay.h"
#include "solver/searchsteps.h"
#include "solver/sidedistances.h"
#include "solver/statestore.h"

namespace {
using TClock = std::chrono::steady_clock;
// A time limit of twice this or more is shared among the fast search's orders (see
// TFastTechniques::OtherOrders), the first taking a third and never less than this: on
// XSokoban at a minute a level, the first order solved no level after 17 s.
constexpr double FirstShare = 20;
// Beyond this many boxes even one augmenting step per child costs more than it guides.
constexpr int MaxAssignedBoxes = 128;

class TSearch {
 public:
  // A search without macros tries every push; one without goal rooms keeps the other macros.
  TSearch(const TBoard& board, TSolveMode mode, const TSolveLimits& limits,
          TClock::time_point started, bool macros, bool goalRooms = true)
      : board_(board),
        mode_(mode),
        limits_(limits),
        started_(started),
        reported_(started),
        boxCount_(static_cast<int>(board.Boxes.size())),
        store_(boxCount_ + 1),
        reach_(board.CellCount),
        childReach_(board.CellCount),
        pushed_(board.CellCount),
        corrals_(board.CellCount),
        patterns_(board),
        penalties_(board),
        occupied_(board.CellCount, 0) {
    useMacros_ = macros && goalRooms && mode == TSolveMode::fast && limits.Fast.GoalRooms;
    useTunnels_ = macros && mode == TSolveMode::fast && limits.Fast.Tunnels;
    useAdvised_ = mode == TSolveMode::fast && limits.Fast.Advised;
    useSteady_ = mode == TSolveMode::fast && limits.Fast.Steady;
    if (macros && mode == TSolveMode::fast && limits.Fast.Backward) {
      back_ = std::make_unique<TBackwardSearch>(board);
    }
    useCorrals_ = mode == TSolveMode::fast && limits.Fast.Corrals;
    // A dead position has no solution, so leaving it out keeps the optimal search's proof.
    usePatterns_ = mode == TSolveMode::fast ? limits.Fast.Patterns : limits.Optimal.Patterns;
    useDominance_ = mode == TSolveMode::optimal && limits.Optimal.Dominance;
    useCorralDeadlocks_ = mode == TSolveMode::optimal && limits.Optimal.CorralDeadlocks;
    usePenalties_ = mode == TSolveMode::optimal && limits.Optimal.Penalties;
    useSides_ = mode == TSolveMode::optimal && limits.Optimal.SideDistances;
    useSideDeadlocks_ = mode == TSolveMode::fast && limits.Fast.SideDeadlocks;
    // A dead position has no solution, so leaving it out keeps the optimal search's proof.
    usePockets_ = mode == TSolveMode::fast ? limits.Fast.Pockets : limits.Optimal.Pockets;
    distance_ = &board.PushDistance;
    // Summed once: the memory limit is checked for every child, and these tables never change.
    fixedBytes_ = board.MemoryBytes() + (usePatterns_ ? 0 : patterns_.MemoryBytes());
  }

  TSolveResult Run();
  // Whether a macro took the place of a push, so that an exhausted search proves nothing.
  bool CutPushes() const { return cutPushes_; }
  // Whether the search stopped at its limit of states, not at another limit or an answer.
  bool StatesRanOut() const { return statesRanOut_; }
  // Whether the search gave up for a filling order that stalled (see TFastTechniques).
  bool Stalled() const { return stalled_; }
  // Whether the search stopped at its memory limit.
  bool MemoryRanOut() const { return stop_ == MemoryStop; }
  static constexpr const char* MemoryStop = "memory limit reached";

 private:
  // A waiting state's key: smallest first by its main priority (optimal: pushes so far plus the
  // bound; fast: twice the bound plus the pushes so far), then by the second (optimal: moves so
  // far plus the bound; fast: pushes so far), then the deeper state first.
  static uint64_t MakeKey(uint64_t priority, uint64_t second, uint64_t pushes) {
    priority = std::min<uint64_t>(priority, (1u << 20) - 1);
    second = std::min<uint64_t>(second, (1u << 28) - 1);
    pushes = std::min<uint64_t>(pushes, 0xFFFF);
    return priority << 44 | second << 16 | (0xFFFF - pushes);
  }

  // Optimal search: whether the stored position index, laid out in occupied_ with its pusher's
  // area in reach_, need not be expanded, another position with the same boxes being at least as
  // good a start.
  bool Dominated(uint32_t index, const std::vector<uint16_t>& current);
  bool Frozen(TCell box, int axis, int& budget);
  // Fast search: whether the box pushed in direction d onto to, the pusher behind it, could
  // never reach a target even alone on the floor.
  bool SideDead(TCell to, int d) const {
    return liveSides_ != nullptr && !((*liveSides_)[to] >> (d ^ 2) & 1);
  }
  bool FreezeDeadlock(TCell moved);
  // Whether the box just pushed onto to, from the cell from, shut another box in for good in a
  // dead-end passage one cell wide, with a target behind it still to be filled.
  bool SealedPocket(TCell to, TCell from) const;
  // Learnt deadlock patterns, and new searches for them while those have made at most twice as
  // many states as the search itself has stored (and a first 20,000): measured on XSokoban, more
  // searching found deadlocks too rarely to pay for itself.
  bool PatternDeadlock(TCell to, TCell pusher) {
    return patterns_.Dead(occupied_, to, pusher, 2 * uint64_t{store_.Size()} + 20'000);
  }
  // What a child is weighed by, worked out only for a position that is new or reached more
  // cheaply: most children are positions stored already, and the matching and the floods are
  // most of a search's time.
  struct TWeighing {
    int Box = -1;                 // the box whose matching row changes, when the parent's is kept
    TCell To = NoCell;            // where that box went
    uint32_t Bound = UINT32_MAX;  // the bound, when it is worked out already
    bool Regions = false;         // whether to count the free floor's areas in occupied_
  };
  void Consider(uint32_t parent, const uint16_t* child, uint32_t pushes, uint32_t moves,
                const TWeighing& weighing);
  // The fast search's lower bounds: the parent's assignment solved once, each child's by moving
  // one box in it. Answers false when there are too many boxes for it to pay.
  bool AssignParent(const uint16_t* boxes);
  uint32_t ChildBound(int j, TCell to);
  static uint32_t AsBound(int64_t total);
  std::size_t MemoryBytes() const;
  // What memory may reach at the next state added: the tables that are full move to larger
  // ones, holding both for a moment.
  std::size_t PeakBytes() const;
  // Sets stop_ to the time or memory limit that has run out, if one has. The clock is read every
  // few calls: a state of a level with a thousand boxes costs milliseconds.
  bool LimitReached();
  // Plays the positions of chain in turn, each one push or one macro from the one before.
  bool Reconstruct(const std::vector<const uint16_t*>& chain, std::string& solution,
                   int32_t& pushes) const;
  // The positions from the start to the stored state index.
  std::vector<const uint16_t*> FromStart(uint32_t index) const;
  uint64_t StatesStored() const { return store_.Size() + (back_ ? back_->Size() : 0u); }
  // Areas the free floor falls into, the pusher's among them (see InArea).
  int Regions(const std::vector<uint8_t>& occupied);
  // Whether the goal macros have cut pushes and the filling has stalled: no position of the
  // latest StallShare - 1 parts in StallShare filled more targets in order than the best before.
  bool FillingStalled() const {
    return goalCuts_ && limits_.Fast.StallStates > 0 && store_.Size() >= limits_.Fast.StallStates &&
           uint64_t{store_.Size()} > StallShare * filledAt_;
  }
  // Whether cell is in the area of the last child made: flooded into childReach_, or the
  // parent's area edited.
  bool InArea(TCell cell) const {
    return areaFlooded_ ? childReach_.Reached(cell) : pushed_.Contains(cell);
  }
  // Makes the child in which the box pushed from box onto to goes on to the next target of its
  // group; false when it is no such push or there is no way on.
  bool GoalMacro(uint32_t index, const std::vector<uint16_t>& current, std::vector<uint16_t>& child,
                 int j, TCell box, TCell behind, TCell to, bool assigned);
  // Where a box pushed from box onto to in direction d comes to rest when it is pushed on
  // through the tunnel it enters; to itself when it enters none. Counts the pushes on.
  TCell TunnelEnd(TCell box, TCell to, int d, uint32_t& pushes) const;
  // Whether walls close the cell in on both sides across direction d.
  bool Walled(TCell cell, int d) const {
    return board_.Next[cell][(d + 1) & 3] == NoCell && board_.Next[cell][(d + 3) & 3] == NoCell;
  }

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
  TPushedArea pushed_;
  TCorralFinder corrals_;
  TDeadPatterns patterns_;
  TPenalties penalties_;
  TCell pushedTo_ = NoCell;  // optimal search: where the child's pushed box stands
  TAssignmentSlots assignment_;
  std::vector<int64_t> costs_, rowCost_;
  int64_t parentBound_ = 0;
  bool useCorrals_ = false;
  bool useMacros_ = false;
  bool useTunnels_ = false;
  bool useAdvised_ = false;
  bool useSteady_ = false;
  bool usePatterns_ = false;
  bool useDominance_ = false;
  bool useCorralDeadlocks_ = false;
  bool usePenalties_ = false;
  bool useSides_ = false;  // asked for; the table may still not be built
  bool useSideDeadlocks_ = false;
  // Fast search: sides_'s live sides, once built (see SideDead).
  const std::vector<uint8_t>* liveSides_ = nullptr;
  bool usePockets_ = false;
  // The push distances the matching takes: the board's, or sides_'s once built.
  const std::vector<std::vector<uint16_t>>* distance_ = nullptr;
  TSideDistances sides_;
  std::size_t fixedBytes_ = 0;  // the board's tables, and the patterns' when they are not used
  bool statesRanOut_ = false;
  bool cutPushes_ = false;  // a push was left out that may matter: not every position was searched
  // A stall that long was, on XSokoban, one the search with the goal macros did not get out of
  // within a minute (#15, #44, #49 and #76), or one the search without them gets out of as soon
  // (#43 and #86). At one in fifty it also gave up #67, which the macros solve in 27 s.
  static constexpr uint64_t StallShare = 100;
  bool goalCuts_ = false;  // the goal macros have left a push out
  bool stalled_ = false;
  int mostPacked_ = 0;     // the most targets filled in order of any position stored
  uint32_t filledAt_ = 0;  // the positions stored when mostPacked_ was first reached
  TGoalRooms rooms_;       // fast search: the filling order, always; the rooms, with useMacros_
  std::vector<TBoxPush> macroPath_;
  std::vector<uint8_t> occupied_;
  std::vector<uint8_t> onPath_;
  std::vector<uint16_t> probe_;
  // Per stored state: how it was reached and how dear that was.
  TChunkedVector<uint32_t> parent_, moves_;
  TChunkedVector<uint32_t> pushes_;
  TChunkedVector<uint16_t> bound_;
  TChunkedVector<uint8_t> closed_;
  TEntryHeap heap_;         // optimal search
  TFeatureQueue features_;  // fast search
  // Fast search, the same positions weighed by the pushes on their way that improved none of
  // the features; it gives one position in every AdvisedTurn.
  TFeatureQueue advised_;
  static constexpr uint32_t AdvisedTurn = 4;
  // Fast search, the same positions weighed by the bound plus the pushes so far; it gives one
  // position in every Fast.SteadyTurn, before the second order takes its share of the rest.
  TFeatureQueue steady_;
  uint32_t steadyTurn_ = 0;
  // Fast search: the search back from the solved positions, which gives one expansion in every
  // BackTurn. Measured at 300,000 positions a level, one in eight won two XSokoban and three
  // Sasquatch I levels and lost none; one in four won as many but lost two XSokoban levels that
  // the forward search needs most of its positions for.
  std::unique_ptr<TBackwardSearch> back_;
  static constexpr uint32_t BackTurn = 8;
  uint32_t turn_ = 0, backTurn_ = 0;
  TChunkedVector<uint16_t> weight_;  // per state, for advised_
  // Per state in the fast search: the areas its free floor falls into, as counted when it was
  // made (0 where they were not), so that expanding it need not count them again.
  TChunkedVector<uint16_t> regions_;
  int parentPacked_ = 0, parentRegions_ = 1;
  bool areaFlooded_ = true;
  std::vector<uint32_t> regionStamp_;
  std::vector<TCell> regionQueue_;
  uint32_t regionRound_ = 0;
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

bool TSearch::SealedPocket(TCell to, TCell from) const {
  // The pusher can never again get between the two boxes: the one further in never moves, and
  // neither box nor pusher ever reaches the cells behind it. Pushed outwards, the pusher stood
  // further in than the box, where it may still be needed.
  if (board_.Deeper[to] == NoCell || board_.Deeper[to] == from) return false;
  TCell cell = board_.Deeper[to];
  while (cell != NoCell && !occupied_[cell]) cell = board_.Deeper[cell];
  for (; cell != NoCell; cell = board_.Deeper[cell]) {
    if (occupied_[cell] != board_.IsTarget[cell]) return true;
  }
  return false;
}

bool TSearch::Dominated(uint32_t index, const std::vector<uint16_t>& current) {
  // Why this keeps both the fewest pushes and then the fewest moves: from the other position the
  // pusher walks to this one's cell, pushing nothing, and then does whatever this one would. That
  // costs its pushes and its moves plus the walk, no more than this position's own; so some
  // cheapest solution never passes through this one. The other is no worse by the search's key
  // and, its pushes and moves being final or still to fall, is expanded first or pruned in turn
  // by a third that is better still (the walks add up), never by this one: the pruning goes one
  // way only.
  // The other positions' pushers stand where a push left them: behind a box, on a cell the box
  // came from, so a live one with floor behind it.
  probe_.assign(current.begin(), current.end());
  const TCell pusher = current[boxCount_];
  const uint32_t pushes = pushes_[index], moves = moves_[index];
  for (int j = 0; j < boxCount_; ++j) {
    for (int d = 0; d < 4; ++d) {
      const TCell from = board_.Next[current[j]][d ^ 2];
      if (from == NoCell || from == pusher || occupied_[from] || !reach_.Reached(from)) continue;
      if (board_.IsDead[from] || board_.Next[from][d ^ 2] == NoCell) continue;
      probe_[boxCount_] = from;
      const uint32_t other = store_.Find(probe_.data());
      if (other == UINT32_MAX) continue;
      if (pushes_[other] < pushes ||
          (pushes_[other] == pushes && moves_[other] + reach_.Distance(from) <= moves)) {
        return true;
      }
    }
  }
  return false;
}

std::size_t TSearch::MemoryBytes() const {
  return fixedBytes_ + (usePatterns_ ? patterns_.MemoryBytes() : 0) +
         (usePenalties_ ? penalties_.MemoryBytes() : 0) + sides_.MemoryBytes() +
         store_.MemoryBytes() + parent_.MemoryBytes() + moves_.MemoryBytes() +
         pushes_.MemoryBytes() + bound_.MemoryBytes() + closed_.MemoryBytes() +
         heap_.MemoryBytes() + features_.MemoryBytes() + advised_.MemoryBytes() +
         steady_.MemoryBytes() + weight_.MemoryBytes() + regions_.MemoryBytes() +
         rooms_.MemoryBytes() + regionStamp_.capacity() * 4 + probe_.capacity() * 2 +
         regionQueue_.capacity() * 2 + assignment_.MemoryBytes() +
         // The per-cell tables of the corral finder and the macro paths.
         static_cast<std::size_t>(board_.CellCount) * 64 + (back_ ? back_->MemoryBytes() : 0);
}

std::size_t TSearch::PeakBytes() const {
  return MemoryBytes() + store_.NextGrowthBytes() + parent_.GrowthBytes() + moves_.GrowthBytes() +
         pushes_.GrowthBytes() + bound_.GrowthBytes() + closed_.GrowthBytes() +
         heap_.GrowthBytes() + features_.GrowthBytes() + advised_.GrowthBytes() +
         steady_.GrowthBytes() + weight_.GrowthBytes() + regions_.GrowthBytes() +
         (back_ ? back_->GrowthBytes() : 0);
}

bool TSearch::LimitReached() {
  if (!stop_.empty()) return true;
  if (PeakBytes() > limits_.MemoryBytes) {
    // Rather than stop for the room a growing index wants, the indexes fill up further.
    if (!store_.IndexHeld()) {
      store_.HoldIndex();
      if (back_) back_->HoldIndex();
    }
    if (PeakBytes() > limits_.MemoryBytes) stop_ = MemoryStop;
  }
  if ((++checks_ & 15) == 0 && (limits_.Seconds > 0 || limits_.Progress)) {
    const TClock::time_point now = TClock::now();
    const double seconds = std::chrono::duration<double>(now - started_).count();
    if (limits_.Seconds > 0 && seconds > limits_.Seconds) stop_ = "time limit reached";
    if (limits_.Progress && now - reported_ > std::chrono::milliseconds(250)) {
      reported_ = now;
      limits_.Progress({seconds, StatesStored(), bestBound_ == UINT32_MAX ? 0 : bestBound_});
    }
  }
  return !stop_.empty();
}

bool TSearch::AssignParent(const uint16_t* boxes) {
  if (boxCount_ > MaxAssignedBoxes) return false;
  const std::size_t n = static_cast<std::size_t>(boxCount_);
  costs_.resize(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t t = 0; t < n; ++t) {
      const uint16_t d = (*distance_)[t][boxes[i]];
      costs_[i * n + t] = d == Unreachable ? TAssignment::Impossible : d;
    }
  }
  parentBound_ = assignment_.SolveAgain(costs_, boxCount_, boxes);
  return true;
}

uint32_t TSearch::AsBound(int64_t total) {
  return total >= TAssignment::Impossible
             ? Unreachable
             : static_cast<uint32_t>(std::min<int64_t>(total, Unreachable - 1));
}

uint32_t TSearch::ChildBound(int j, TCell to) {
  if (boxCount_ > MaxAssignedBoxes) return UINT32_MAX;
  rowCost_.resize(static_cast<std::size_t>(boxCount_));
  bool any = false;
  for (int t = 0; t < boxCount_; ++t) {
    const uint16_t d = (*distance_)[t][to];
    rowCost_[t] = d == Unreachable ? TAssignment::Impossible : d;
    any = any || d != Unreachable;
  }
  if (!any) return Unreachable;
  return AsBound(assignment_.WithRow(j, rowCost_.data()));
}

void TSearch::Consider(uint32_t parent, const uint16_t* child, uint32_t pushes, uint32_t moves,
                       const TWeighing& weighing) {
  if (LimitReached()) return;
  TStateStore::TSpot spot;
  uint32_t i = store_.Find(child, &spot);
  const bool added = i == UINT32_MAX;
  uint32_t bound = 0;
  if (added) {
    bound = weighing.Bound;
    if (bound == UINT32_MAX && weighing.Box >= 0) bound = ChildBound(weighing.Box, weighing.To);
    if (bound == UINT32_MAX) bound = board_.LowerBound(child, boxCount_);
    if (bound == Unreachable) return;
    // A capped bound is still a consistent lower bound.
    bound = std::min<uint32_t>(bound, Unreachable - 1);
    bestBound_ = std::min(bestBound_, bound);
    if (usePenalties_ && parent != UINT32_MAX) {
      // Never more than one below the parent's: its bound holds for the child less the push.
      if (bound_[parent] > 0) bound = std::max<uint32_t>(bound, bound_[parent] - 1u);
      const uint32_t raised = penalties_.Bound(occupied_, child, boxCount_, pushedTo_,
                                               2 * uint64_t{store_.Size()} + 20'000);
      // A dead position stays stored, never to be expanded, so that it is not searched again.
      bound = raised == Unreachable ? Unreachable
                                    : std::min(std::max(bound, raised), uint32_t{Unreachable} - 1);
    }
    i = store_.AddAt(child, spot);
    if (back_ && !back_->Met()) {
      const uint32_t there = back_->Find(child);
      if (there != UINT32_MAX) back_->Meet(i, there);
    }
    parent_.push_back(parent);
    moves_.push_back(moves);
    pushes_.push_back(pushes);
    bound_.push_back(static_cast<uint16_t>(bound));
    closed_.push_back(bound == Unreachable);
    if (bound == Unreachable) return;
  } else {
    if (usePenalties_ || distance_ != &board_.PushDistance) {
      // A dead position stays dead. With a bound not consistent, one expanded already may have
      // been reached too dearly: it is taken up again, under the bound it was first given,
      // which the waiting list's keys use.
      if (bound_[i] == Unreachable) return;
      if (closed_[i] && (pushes < pushes_[i] || (pushes == pushes_[i] && moves < moves_[i]))) {
        closed_[i] = 0;
      }
    }
    // A cheaper way to a state not expanded yet. The fast search takes it only for fewer
    // pushes: with two orders the one that wanders may find a state first by a long way.
    if (closed_[i]) return;
    if (pushes > pushes_[i] || (pushes == pushes_[i] && moves >= moves_[i])) return;
    if (mode_ == TSolveMode::fast && (!useAdvised_ || pushes == pushes_[i])) return;
    parent_[i] = parent;
    moves_[i] = moves;
    pushes_[i] = pushes;
    bound = bound_[i];
  }
  if (mode_ == TSolveMode::optimal) {
    heap_.Push({MakeKey(uint64_t(pushes) + bound, uint64_t(moves) + bound, pushes), i});
    return;
  }
  // Within its features a state is weighed as a weighted A* would: twice the bound plus the
  // pushes so far, which measured better on real levels than the bound alone or the sum.
  const int packed = rooms_.Packed(child, boxCount_);
  if (added && packed > mostPacked_) {
    mostPacked_ = packed;
    filledAt_ = store_.Size();
  }
  // A push within the pusher's area, its area edited, leaves the floor outside the area as it
  // was, and so its areas, but for the pockets the box shuts off, each an area of its own.
  const int regions = !weighing.Regions                 ? 1
                      : !areaFlooded_ && pushed_.Lost() ? parentRegions_ + pushed_.Pockets()
                                                        : Regions(occupied_);
  if (added) regions_.push_back(weighing.Regions ? static_cast<uint16_t>(regions) : 0);
  features_.Push({MakeKey(2 * uint64_t(bound) + pushes, pushes, pushes), i},
                 static_cast<uint32_t>(packed), regions);
  // A state taken up again keeps its place in the second and the third order.
  if (useSteady_ && added) {
    steady_.Push({MakeKey(uint64_t(bound) + pushes, pushes, pushes), i},
                 static_cast<uint32_t>(packed), regions);
  }
  if (!useAdvised_ || !added) return;
  // As FESS weighs its moves: a push that fills a target in order or closes an area of free
  // floor costs nothing, any other costs one. This order finds the ways that make steady
  // progress on the features even where the bound leads astray.
  const bool improves = packed > parentPacked_ || regions < parentRegions_;
  const uint32_t weight = parent == UINT32_MAX ? 0 : weight_[parent] + (improves ? 0 : 1);
  weight_.push_back(static_cast<uint16_t>(std::min<uint32_t>(weight, 0xFFFF)));
  advised_.Push({MakeKey(weight, 2 * uint64_t(bound) + pushes, pushes), i},
                static_cast<uint32_t>(packed), regions);
}

int TSearch::Regions(const std::vector<uint8_t>& occupied) {
  if (++regionRound_ == 0) {
    std::fill(regionStamp_.begin(), regionStamp_.end(), 0);
    regionRound_ = 1;
  }
  int regions = 1;
  auto counted = [&](TCell cell) { return regionStamp_[cell] == regionRound_ || InArea(cell); };
  for (int c = 0; c < board_.CellCount; ++c) {
    if (occupied[c] || counted(static_cast<TCell>(c))) continue;
    ++regions;
    regionQueue_.assign(1, static_cast<TCell>(c));
    regionStamp_[c] = regionRound_;
    for (std::size_t i = 0; i < regionQueue_.size(); ++i) {
      for (int d = 0; d < 4; ++d) {
        const TCell next = board_.Next[regionQueue_[i]][d];
        if (next == NoCell || occupied[next] || counted(next)) continue;
        regionStamp_[next] = regionRound_;
        regionQueue_.push_back(next);
      }
    }
  }
  return regions;
}

bool TSearch::GoalMacro(uint32_t index, const std::vector<uint16_t>& current,
                        std::vector<uint16_t>& child, int j, TCell box, TCell behind, TCell to,
                        bool assigned) {
  const int32_t room = rooms_.RoomOf(to);
  if (room < 0 || rooms_.RoomOf(box) == room) return false;
  // A box comes into a goal room only to go straight on to the next target in the filling
  // order: one parked anywhere else in the room would block the way to the targets behind it.
  cutPushes_ = true;
  goalCuts_ = true;
  const TCell goal = rooms_.NextTarget(room, occupied_);
  if (goal == NoCell) return true;
  occupied_[box] = 0;
  const bool found = BoxPushPath(board_, occupied_, box, behind, goal, macroPath_);
  occupied_[box] = 1;
  if (!found) return true;
  occupied_[box] = 0;
  occupied_[goal] = 1;
  std::copy(current.begin(), current.end(), child.begin());
  MoveBoxSorted(child.data(), boxCount_, j, goal);
  child[boxCount_] = childReach_.Flood(board_, occupied_, macroPath_.back().From);
  areaFlooded_ = true;
  const uint32_t pushes = static_cast<uint32_t>(macroPath_.size());
  Consider(index, child.data(), pushes_[index] + pushes, moves_[index] + pushes,
           {assigned ? j : -1, goal, UINT32_MAX, true});
  occupied_[goal] = 0;
  occupied_[box] = 1;
  return true;
}

TCell TSearch::TunnelEnd(TCell box, TCell to, int d, uint32_t& pushes) const {
  // Pusher and box both between walls: the pusher can do nothing here but push on or walk back,
  // and wherever the box stands in the tunnel it blocks it alike. Pushing it on at once leaves
  // out the positions in between. It stops on the tunnel's last cell, where it may have to wait
  // while the pusher works behind it (pushed on into the open it measured worse on XSokoban),
  // and at a target, a turn, a dead square or a box ahead.
  TCell pusher = box;
  pushes = 0;
  while (!board_.IsTarget[to] && Walled(pusher, d) && Walled(to, d)) {
    const TCell ahead = board_.Next[to][d];
    if (ahead == NoCell || occupied_[ahead] || board_.IsDead[ahead] || !Walled(ahead, d)) break;
    pusher = to;
    to = ahead;
    ++pushes;
  }
  return to;
}

std::vector<const uint16_t*> TSearch::FromStart(uint32_t index) const {
  std::vector<const uint16_t*> chain;
  for (uint32_t i = index; i != UINT32_MAX; i = parent_[i]) chain.push_back(store_.State(i));
  std::reverse(chain.begin(), chain.end());
  return chain;
}

bool TSearch::Reconstruct(const std::vector<const uint16_t*>& chain, std::string& solution,
                          int32_t& pushes) const {
  std::vector<uint8_t> occupied(board_.CellCount, 0);
  for (TCell box : board_.Boxes) occupied[box] = 1;
  TCell pusher = board_.Pusher;
  std::vector<TBoxPush> path;
  TReach walk(board_.CellCount);
  solution.clear();
  pushes = 0;
  for (std::size_t k = 1; k < chain.size(); ++k) {
    const uint16_t* before = chain[k - 1];
    const uint16_t* after = chain[k];
    // The one box that left and the one cell it came to.
    const TBoxMove move = MovedBox(board_, before, after, boxCount_);
    if (move.From == NoCell) return false;
    // A goal macro moves one box several pushes at once: the way is found again here.
    // A macro may also end next to where it began, by a way round.
    bool direct = move.Direction != 4;
    if (direct) {
      const TCell behind = board_.Next[move.From][move.Direction ^ 2];
      walk.Flood(board_, occupied, pusher);
      direct = behind != NoCell && walk.Reached(behind);
    }
    if (direct) {
      path.assign(1, {move.From, static_cast<uint8_t>(move.Direction)});
    } else {
      occupied[move.From] = 0;
      const bool found = BoxPushPath(board_, occupied, move.From, pusher, move.To, path);
      occupied[move.From] = 1;
      if (!found || path.empty()) return false;
    }
    for (const TBoxPush& push : path) {
      const TCell behind = board_.Next[push.From][push.Direction ^ 2];
      const TCell to = board_.Next[push.From][push.Direction];
      if (!AppendWalk(board_, occupied, pusher, behind, solution)) return false;
      solution.push_back(PushLetters[push.Direction]);
      occupied[push.From] = 0;
      occupied[to] = 1;
      pusher = push.From;
      ++pushes;
    }
  }
  return true;
}

TSolveResult TSearch::Run() {
  TSolveResult result;
  auto finish = [&](TSolveStatus status, std::string reason) {
    result.Status = status;
    result.Reason = std::move(reason);
    result.States = StatesStored();
    result.Seconds = std::chrono::duration<double>(TClock::now() - started_).count();
    return result;
  };

  const bool optimal = mode_ == TSolveMode::optimal;
  onPath_.assign(board_.CellCount, 0);
  if (!optimal) {
    regionStamp_.assign(board_.CellCount, 0);
    // A quarter of this search's time at most for the filling order: it guides, the search
    // solves. (A search that follows another starts late in the time limit.)
    const TClock::time_point now = TClock::now();
    const TClock::time_point end = started_ + std::chrono::duration_cast<TClock::duration>(
                                                  std::chrono::duration<double>(limits_.Seconds));
    const TClock::time_point deadline =
        limits_.Seconds > 0 ? now + (end > now ? (end - now) / 4 : TClock::duration::zero())
                            : TClock::time_point::max();
    rooms_.Plan(board_, deadline, limits_.MemoryBytes / 4);
  }
  std::vector<uint16_t> state(board_.Boxes.begin(), board_.Boxes.end());
  for (TCell box : board_.Boxes) occupied_[box] = 1;
  TCell start = board_.Pusher;
  const TCell smallest = reach_.Flood(board_, occupied_, start);
  if (!optimal) start = smallest;
  for (TCell box : board_.Boxes) occupied_[box] = 0;
  state.push_back(start);
  {
    const std::size_t used = MemoryBytes();
    const std::size_t room = used < limits_.MemoryBytes ? limits_.MemoryBytes - used : 0;
    const TClock::time_point deadline =
        limits_.Seconds > 0 ? started_ + std::chrono::duration_cast<TClock::duration>(
                                             std::chrono::duration<double>(limits_.Seconds))
                            : TClock::time_point::max();
    // The optimal search's matching takes the side distances only where it is made: beyond, the
    // bound sums the board's nearest targets.
    if (useSides_ && boxCount_ <= TBoard::MaxMatchedBoxes && sides_.Build(board_, room, deadline)) {
      distance_ = &sides_.Distance();
    }
    // The fast search takes the live sides alone.
    if (useSideDeadlocks_ && sides_.BuildLiveSides(board_, room, deadline)) {
      liveSides_ = &sides_.LiveSides();
    }
  }
  const bool sides = distance_ != &board_.PushDistance;
  Consider(UINT32_MAX, state.data(), 0, 0,
           {-1, NoCell,
            (!optimal || sides) && AssignParent(state.data()) ? AsBound(parentBound_) : UINT32_MAX,
            false});
  if (back_) back_->Start(store_);
  if (!stop_.empty()) return finish(TSolveStatus::limitReached, stop_);
  if (heap_.Empty() && features_.Waiting() == 0 && advised_.Waiting() == 0) {
    return finish(TSolveStatus::noSolution, "no box arrangement can be solved");
  }

  std::vector<uint16_t> current(boxCount_ + 1), child(boxCount_ + 1);
  while (!heap_.Empty() || features_.Waiting() > 0 || advised_.Waiting() > 0 ||
         (back_ && back_->Waiting())) {
    // A child refused for a limit is a state never stored: the search ends there, or it would
    // report "no solution" for a space it has not searched.
    if (LimitReached()) return finish(TSolveStatus::limitReached, stop_);
    // Counted between expansions, as the generator's proofs have always counted it.
    if (limits_.MaxStates > 0 && StatesStored() > limits_.MaxStates) {
      statesRanOut_ = true;
      return finish(TSolveStatus::limitReached, "state limit reached");
    }
    if (FillingStalled()) {
      stalled_ = true;
      return finish(TSolveStatus::limitReached, "the filling order stalled");
    }
    if (back_ && back_->Met()) {
      // The way to the meeting position, then the pulls that led back to it, played as pushes.
      std::vector<const uint16_t*> chain = FromStart(back_->MetForward());
      const std::vector<const uint16_t*> rest = back_->ToGoal(back_->MetBackward());
      chain.insert(chain.end(), rest.begin() + 1, rest.end());
      if (!Reconstruct(chain, result.Solution, result.Pushes)) {
        return finish(TSolveStatus::unsupported, "the found solution could not be replayed");
      }
      result.Moves = static_cast<int32_t>(result.Solution.size());
      return finish(TSolveStatus::solved, "");
    }
    if (back_ && ++backTurn_ % BackTurn == 0 && back_->Step(store_)) continue;
    TQueueEntry entry;
    if (!heap_.Empty()) {
      entry = heap_.Pop();
    } else if (steady_.Waiting() > 0 &&
               ++steadyTurn_ % std::max<uint32_t>(limits_.Fast.SteadyTurn, 1) == 0) {
      steady_.Pop(entry);
    } else if (advised_.Waiting() > 0 && ++turn_ % AdvisedTurn == 0) {
      advised_.Pop(entry);
    } else if (!features_.Pop(entry) && !advised_.Pop(entry)) {
      // (The third order holds nothing live by now: each of its positions went into the first
      // order too, which has given them all out.)
      // The goal macros can leave the forward search with nothing more to try while the search
      // back, which they do not bind, still has its way to go: it goes on alone, towards the
      // positions stored here, for twice as many positions as those and a first 20,000. Not to
      // its end: on a level with no solution the search without macros that follows proves that
      // at once, where the search back could wander through the whole space first.
      if (back_ && back_->Size() < 2 * uint64_t{store_.Size()} + 20'000 && back_->Step(store_)) {
        continue;
      }
      break;
    }
    const uint32_t index = entry.Index;
    if (closed_[index]) continue;
    if (optimal && entry.Key != MakeKey(uint64_t(pushes_[index]) + bound_[index],
                                        uint64_t(moves_[index]) + bound_[index], pushes_[index])) {
      continue;  // a dearer way to a state that has been improved since
    }
    closed_[index] = 1;
    // A copy to make the children from.
    std::copy_n(store_.State(index), boxCount_ + 1, current.begin());
    if (board_.AllOnTargets(current.data(), boxCount_)) {
      if (!Reconstruct(FromStart(index), result.Solution, result.Pushes)) {
        return finish(TSolveStatus::unsupported, "the found solution could not be replayed");
      }
      result.Moves = static_cast<int32_t>(result.Solution.size());
      return finish(TSolveStatus::solved, "");
    }
    // Each box pushed in direction d by a pusher that can walk to the cell behind it.
    for (int j = 0; j < boxCount_; ++j) occupied_[current[j]] = 1;
    reach_.Flood(board_, occupied_, current[boxCount_]);
    if (useDominance_ && Dominated(index, current)) {
      for (int j = 0; j < boxCount_; ++j) occupied_[current[j]] = 0;
      continue;
    }
    // The fast search tries only the pushes into a corral that must be opened first. The optimal
    // search does not: the pushes stay as few, but the walking may grow.
    TCorralFinder::TVerdict corral = TCorralFinder::TVerdict::none;
    if (useCorrals_) corral = corrals_.Find(board_, occupied_, reach_, current.data(), boxCount_);
    // The optimal search takes only the deadlock: a dead position has no solution at all.
    if (useCorralDeadlocks_ && corrals_.Find(board_, occupied_, reach_, current.data(),
                                             boxCount_) == TCorralFinder::TVerdict::dead) {
      corral = TCorralFinder::TVerdict::dead;
    }
    // The optimal search takes the same matching, worked out the same cheaper way, only while
    // the board's bound is that matching too: its bounds, and so its states, stay what they were.
    const bool assigned = corral != TCorralFinder::TVerdict::dead &&
                          (!optimal || boxCount_ <= TBoard::MaxMatchedBoxes) &&
                          AssignParent(current.data());
    if (!optimal) {
      // The features of this position, for its children to be weighed against, and its areas
      // for the children that keep them.
      parentPacked_ = rooms_.Packed(current.data(), boxCount_);
      areaFlooded_ = false;
      pushed_.Keep(reach_);
      parentRegions_ =
          index < regions_.size() && regions_[index] != 0 ? regions_[index] : Regions(occupied_);
    }
    // Goal cuts: boxes that fill their group's first targets in order stay there.
    if (useMacros_) rooms_.MarkPlaced(occupied_);
    for (int j = 0; j < boxCount_ && corral != TCorralFinder::TVerdict::dead; ++j) {
      const TCell box = current[j];
      if (useMacros_ && rooms_.Placed(box)) {
        cutPushes_ = true;
        goalCuts_ = true;
        continue;
      }
      const uint8_t allowed =
          corral == TCorralFinder::TVerdict::restricted ? corrals_.Mask(box) : uint8_t{15};
      for (int d = 0; d < 4 && stop_.empty(); ++d) {
        if (!(allowed >> d & 1)) continue;
        const TCell behind = board_.Next[box][d ^ 2], to = board_.Next[box][d];
        if (behind == NoCell || to == NoCell || !reach_.Reached(behind)) continue;
        if (occupied_[to] || board_.IsDead[to]) continue;
        if (useMacros_ && GoalMacro(index, current, child, j, box, behind, to, assigned)) continue;
        occupied_[box] = 0;
        uint32_t further = 0;
        const TCell pushedTo = useTunnels_ ? TunnelEnd(box, to, d, further) : to;
        if (further > 0) cutPushes_ = true;
        const TCell pusherAt = board_.Next[pushedTo][d ^ 2];
        occupied_[pushedTo] = 1;
        if (!SideDead(pushedTo, d) && !FreezeDeadlock(pushedTo) &&
            !(usePockets_ && SealedPocket(pushedTo, pusherAt))) {
          // The moved box slides into its sorted place.
          std::copy(current.begin(), current.end(), child.begin());
          MoveBoxSorted(child.data(), boxCount_, j, pushedTo);
          if (optimal) {
            child[boxCount_] = box;
          } else {
            const TCell edited = further == 0 ? pushed_.Push(board_, occupied_, reach_, box,
                                                             pushedTo, d, current[boxCount_])
                                              : NoCell;
            areaFlooded_ = edited == NoCell;
            child[boxCount_] =
                areaFlooded_ ? childReach_.Flood(board_, occupied_, pusherAt) : edited;
          }
          pushedTo_ = pushedTo;
          if (!usePatterns_ || !PatternDeadlock(pushedTo, child[boxCount_])) {
            Consider(index, child.data(), pushes_[index] + 1u + further,
                     moves_[index] + reach_.Distance(behind) + 1u + further,
                     {assigned ? j : -1, pushedTo, UINT32_MAX, !optimal});
          }
        }
        occupied_[pushedTo] = 0;
        occupied_[box] = 1;
      }
    }
    for (int j = 0; j < boxCount_; ++j) occupied_[current[j]] = 0;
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
      // The searches one after another, each starting where the one before proved nothing:
      // the time limit holds for all of them from the start, and the positions stored add up.
      // Each search's tables go before the next one's grow: the memory limit is for one.
      uint64_t counted = 0;  // states of the searches that the state limit counts
      uint64_t spent = 0;    // states of the short first runs, which it does not
      bool statesRanOut = false, stalled = false, memoryRanOut = false;
      auto run = [&](TSolveLimits runLimits, bool macros, bool goalRooms, bool sprint) {
        const uint64_t before = counted + spent;
        if (limits.Progress) {
          runLimits.Progress = [before, &limits](TSolveProgress progress) {
            progress.States += before;
            limits.Progress(progress);
          };
        }
        TSearch search(board, mode, runLimits, started, macros, goalRooms);
        result = search.Run();
        (sprint ? spent : counted) += result.States;
        statesRanOut = search.StatesRanOut();
        stalled = search.Stalled();
        memoryRanOut = search.MemoryRanOut();
        return search.CutPushes();
      };
      auto follow = [&](TSolveLimits followLimits, bool macros, bool goalRooms) {
        if (limits.MaxStates > 0) {
          followLimits.MaxStates = limits.MaxStates > counted ? limits.MaxStates - counted : 1;
        }
        return run(followLimits, macros, goalRooms, false);
      };
      std::vector<TFastTechniques> orders{limits.Fast};
      if (mode == TSolveMode::fast && limits.Fast.OtherOrders && limits.Fast.Steady) {
        TFastTechniques without = limits.Fast, rarer = limits.Fast;
        without.Steady = false;
        rarer.SteadyTurn = 2 * limits.Fast.SteadyTurn;
        orders.push_back(without);
        orders.push_back(rarer);
      }
      auto elapsed = [&] { return std::chrono::duration<double>(TClock::now() - started).count(); };
      bool cutPushes = false;
      for (std::size_t k = 0; k < orders.size(); ++k) {
        TSolveLimits orderLimits = limits;
        orderLimits.Fast = orders[k];
        if (k + 1 < orders.size() && limits.Seconds >= 2 * FirstShare) {
          const double now = elapsed();
          const double share = k == 0 ? std::max(limits.Seconds / 3, FirstShare)
                                      : (limits.Seconds - now) / double(orders.size() - k);
          orderLimits.Seconds = std::min(limits.Seconds, now + share);
        }
        const uint64_t sprint = orders[k].Sprint;
        bool answered = false;
        if (mode == TSolveMode::fast && sprint > 0 &&
            (limits.MaxStates == 0 || limits.MaxStates > sprint)) {
          // First a short run without the goal macros: they pay on large levels but can mislead
          // the search on small ones, which this run solves at once. It tries every push, so
          // running out of positions proves there is no solution.
          TSolveLimits sprintLimits = orderLimits;
          sprintLimits.MaxStates = sprint;
          run(sprintLimits, false, true, true);
          answered = !statesRanOut;
        }
        if (!answered) {
          cutPushes = follow(orderLimits, true, true) || cutPushes;
          if (stalled) {
            // Without the goal macros the filling order only guides: the boxes may fill the
            // targets in any order.
            cutPushes = follow(orderLimits, true, false) || cutPushes;
          }
        }
        if (result.Status != TSolveStatus::limitReached || statesRanOut) break;
        // The next order takes over from a search that ran out of memory or of its share of the
        // time, not from one that used up the whole time limit.
        if (!memoryRanOut && (limits.Seconds <= 0 || elapsed() >= limits.Seconds)) break;
      }
      // The goal macros left pushes untried: only a search that tries them all can say there is
      // no solution.
      if (result.Status == TSolveStatus::noSolution && cutPushes) follow(limits, false, true);
      result.States = counted + spent;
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
