#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// A uniform hash grid over world boxes, for finding the few colliders near a query. Each entry
/// is a small integer id chosen by the caller. Entries too large for the grid (spanning many
/// cells) or with unusable coordinates live in a side list that every query returns.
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

 private:
  struct Range {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool present = false;
    bool large = false;
  };
  static uint64_t Key(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
  bool CellRange(const Bounds& box, Range& r) const;
  void Emit(int id, std::vector<int>& out);
  void EmitCell(int x, int y, std::vector<int>& out);
  void EmitAll(std::vector<int>& out);

  float cellSize_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
  std::vector<Range> ranges_;   // by id
  std::vector<int> large_;      // ids kept outside the cells
  std::vector<uint32_t> seen_;  // by id: the query that last returned it
  uint32_t query_ = 0;
  size_t count_ = 0;
  // Cells ever used (grow only): ray walks are clipped to them.
  int minX_ = 0, minY_ = 0, maxX_ = -1, maxY_ = -1;
};

}  // namespace eng
