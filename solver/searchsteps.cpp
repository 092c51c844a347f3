#include "solver/searchsteps.h"

#include <algorithm>

TReach::TReach(int cells) : stamp_(cells, 0), distance_(cells, 0) { queue_.reserve(cells); }

TCell TReach::Flood(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start) {
  if (++current_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    current_ = 1;
  }
  queue_.clear();
  queue_.push_back(start);
  stamp_[start] = current_;
  distance_[start] = 0;
  TCell smallest = start;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    const TCell cell = queue_[i];
    smallest = std::min(smallest, cell);
    for (int d = 0; d < 4; ++d) {
      const TCell next = board.Next[cell][d];
      if (next == NoCell || occupied[next] || stamp_[next] == current_) continue;
      stamp_[next] = current_;
      distance_[next] = distance_[cell] + 1;
      queue_.push_back(next);
    }
  }
  return smallest;
}

void MoveBoxSorted(uint16_t* boxes, int count, int index, TCell to) {
  // Only the moved box is out of place, so one pass of insertion either way puts it right.
  int k = index;
  boxes[k] = to;
  while (k > 0 && boxes[k - 1] > boxes[k]) std::swap(boxes[k - 1], boxes[k]), --k;
  while (k + 1 < count && boxes[k + 1] < boxes[k]) std::swap(boxes[k + 1], boxes[k]), ++k;
}

TBoxMove MovedBox(const TBoard& board, const uint16_t* before, const uint16_t* after, int count) {
  TBoxMove move;
  for (int j = 0; j < count; ++j) {
    if (!std::binary_search(after, after + count, before[j])) move.From = before[j];
    if (!std::binary_search(before, before + count, after[j])) move.To = after[j];
  }
  if (move.From == NoCell) return move;
  move.Direction = 0;
  while (move.Direction < 4 && board.Next[move.From][move.Direction] != move.To) ++move.Direction;
  return move;
}

bool AppendWalk(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start, TCell goal,
                std::string& out) {
  std::vector<int8_t> cameBy(board.CellCount, -1);
  std::vector<TCell> queue{start};
  cameBy[start] = 4;
  for (std::size_t i = 0; i < queue.size() && cameBy[goal] < 0; ++i) {
    for (int d = 0; d < 4; ++d) {
      const TCell next = board.Next[queue[i]][d];
      if (next == NoCell || occupied[next] || cameBy[next] >= 0) continue;
      cameBy[next] = static_cast<int8_t>(d);
      queue.push_back(next);
    }
  }
  if (cameBy[goal] < 0) return false;
  std::string steps;
  for (TCell cell = goal; cell != start; cell = board.Next[cell][cameBy[cell] ^ 2]) {
    steps.push_back(MoveLetters[cameBy[cell]]);
  }
  out.append(steps.rbegin(), steps.rend());
  return true;
}
