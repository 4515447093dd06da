#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// A uniform grid over world boxes, for finding the few colliders near a query. Each entry
/// is a small integer id chosen by the caller. Entries too large for the grid (spanning many
/// cells) or with unusable coordinates live in a side list that every query returns.
///
/// While the used cells span a block not much larger than the entries need (a room), the cells
/// live in one dense block indexed directly, which keeps a query to a few memory reads; entries
/// spread far apart fall back to a hash map of cells (and return to a block once enough entries
/// fill the span).
class BroadphaseGrid {
 public:
  explicit BroadphaseGrid(float cellSize = 1.0f);

  /// Adds or moves entry `id` to cover `box`.
  void Set(int id, const Bounds& box);
  /// Removes entry `id` (nothing when absent).
  void Remove(int id);
  /// Appends, once each and in no particular order, the ids whose cells meet `box`.
  void Query(const Bounds& box, std::vector<int>& out);
  /// Appends, once each, the ids whose cells the segment origin + dir * [0, maxDistance] crosses.
  void QueryRay(Vec2 origin, Vec2 dir, float maxDistance, std::vector<int>& out);
  size_t size() const { return count_; }
  /// A hint only: starts loading the cells a coming Query(box) reads, so a loop over many
  /// queries overlaps their memory waits.
  void Prefetch(const Bounds& box) const;

 private:
  struct Range {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool present = false;
    bool large = false;
  };
  using Cell = std::vector<int>;
  static uint64_t Key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
  bool CellRange(const Bounds& box, Range& r) const;
  /// The list of cell (x, y), or nullptr when the cell was never used.
  Cell* FindCell(int x, int y);
  /// The list of cell (x, y), made when needed (the block must cover it, see Cover).
  Cell& CellAt(int x, int y);
  /// Makes the dense block cover cells x0..x1, y0..y1, growing it, or moves to the hash map when
  /// the block would grow too large for the number of entries.
  void Cover(int x0, int y0, int x1, int y1);
  /// Builds a block over [x0, x1] x [y0, y1] and moves every cell into it.
  void Rebuild(int x0, int y0, int x1, int y1);
  size_t DenseLimit() const;
  void Emit(int id, std::vector<int>& out);
  void EmitCell(int x, int y, std::vector<int>& out);
  void EmitAll(std::vector<int>& out);

  float cellSize_;
  bool dense_ = true;
  int blockX_ = 0, blockY_ = 0, blockW_ = 0, blockH_ = 0;  // the dense block, column by column
  std::vector<Cell> block_;
  std::unordered_map<uint64_t, Cell> cells_;  // when not dense
  size_t nextDenseCheck_ = 64;                // entry count at which the hash map tries a block again
  std::vector<Range> ranges_;                 // by id
  std::vector<int> large_;                    // ids kept outside the cells
  std::vector<uint32_t> seen_;                // by id: the query that last returned it
  uint32_t query_ = 0;
  size_t count_ = 0;
  // Cells ever used (grow only): ray walks are clipped to them.
  int minX_ = 0, minY_ = 0, maxX_ = -1, maxY_ = -1;
};

}  // namespace eng
