/*
 * Sorts boxes, known by integer ids, into square cells and answers which ids may touch a box or a
 * ray. Cells live in one dense block while the used area is small for the number of entries, and
 * in a hash map once it is too spread out; Set switches between the two. Boxes that span too many
 * cells or cannot be gridded go to a side list that queries add without a cell test. Results are
 * candidates by cell, not exact hits. Queries write the shared stamps that keep ids unique, so
 * they must not overlap with each other or with updates.
 */
#include "engine/physics/BroadphaseGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {
// An entry covering more cells than this goes to the side list instead.
constexpr int64_t kMaxCellsPerEntry = 64;
// Coordinates beyond this many cells from the origin are not gridded (keeps cell indices in int).
constexpr float kMaxCellIndex = 1e6f;

// Fills the gap with the last value, so the order is not kept. Removing one match is enough
// because Set puts an id into a cell once.
void EraseValue(std::vector<int>& v, int value) {
  auto it = std::find(v.begin(), v.end(), value);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}
}  // namespace

// Zero, negative and NaN sizes all fail the comparison and become 1, so later divisions by the
// cell size are valid.
BroadphaseGrid::BroadphaseGrid(float cellSize) : cellSize_(cellSize > 0 ? cellSize : 1.0f) {}

// A block may hold this many cells per entry (most stay empty), and always this many.
constexpr size_t kDenseCellsPerEntry = 32;
constexpr size_t kDenseMinCells = 4096;

// Only a hint to the processor: it changes no state and no query result, and does nothing while
// the hash map is in use.
void BroadphaseGrid::Prefetch(const Bounds& box) const {
#if defined(__GNUC__)
  Range q;
  if (!dense_ || !CellRange(box, q)) return;
  q.x0 = std::max(q.x0, blockX_), q.y0 = std::max(q.y0, blockY_);
  q.x1 = std::min<int64_t>(q.x1, int64_t(blockX_) + blockW_ - 1),
  q.y1 = std::min<int64_t>(q.y1, int64_t(blockY_) + blockH_ - 1);
  // Gives up on an area that misses the block or spans more than 16 cells.
  if (q.x0 > q.x1 || q.y0 > q.y1 || int64_t(q.x1 - q.x0 + 1) * (q.y1 - q.y0 + 1) > 16) return;
  for (int x = q.x0; x <= q.x1; ++x)
    for (int y = q.y0; y <= q.y1; ++y) {
      const Cell& c = block_[size_t(x - blockX_) * size_t(blockH_) + size_t(y - blockY_)];
      __builtin_prefetch(&c);
      if (!c.empty()) __builtin_prefetch(c.data());
    }
#else
  (void)box;
#endif
}

size_t BroadphaseGrid::DenseLimit() const {
  // The floor holds up to 127 entries (32 * 128 = 4096); with 128 the limit becomes 4128.
  return std::max(kDenseMinCells, kDenseCellsPerEntry * (count_ + 1));
}

BroadphaseGrid::Cell* BroadphaseGrid::FindCell(int x, int y) {
  if (dense_) {
    // Cells are stored column by column, y running fastest. In a block starting at (-2, 3) with
    // height 10, cell (0, 5) has index 2 * 10 + 2 = 22.
    const int64_t dx = int64_t(x) - blockX_, dy = int64_t(y) - blockY_;
    if (dx < 0 || dy < 0 || dx >= blockW_ || dy >= blockH_) return nullptr;
    return &block_[size_t(dx) * size_t(blockH_) + size_t(dy)];
  }
  auto it = cells_.find(Key(x, y));
  return it == cells_.end() ? nullptr : &it->second;
}

BroadphaseGrid::Cell& BroadphaseGrid::CellAt(int x, int y) {
  if (dense_) {
    if (Cell* c = FindCell(x, y)) return *c;
    Cover(x, y, x, y);  // callers cover first; kept for safety
    // Cover may have given up the block, so dense_ is tested again before falling through to the
    // map.
    if (dense_) return *FindCell(x, y);
  }
  return cells_[Key(x, y)];
}

// Moves the cells from either storage into a new block with inclusive corners. The new area must
// contain each old cell, empty block cells included, because put does not check its index.
void BroadphaseGrid::Rebuild(int x0, int y0, int x1, int y1) {
  std::vector<Cell> next(size_t(x1 - x0 + 1) * size_t(y1 - y0 + 1));
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  auto put = [&](int x, int y, Cell&& c) {
    next[size_t(x - x0) * size_t(h) + size_t(y - y0)] = std::move(c);
  };
  if (dense_) {
    for (int i = 0; i < blockW_; ++i)
      for (int j = 0; j < blockH_; ++j)
        put(blockX_ + i, blockY_ + j, std::move(block_[size_t(i) * size_t(blockH_) + size_t(j)]));
  } else {
    // The key holds x in its upper 32 bits and y in its lower 32; going through uint32_t restores
    // negative indices.
    for (auto& [key, ids] : cells_)
      put(static_cast<int>(static_cast<uint32_t>(key >> 32)), static_cast<int>(static_cast<uint32_t>(key)),
          std::move(ids));
    cells_.clear();
  }
  block_ = std::move(next);
  blockX_ = x0, blockY_ = y0, blockW_ = w, blockH_ = h;
  dense_ = true;
}

// Makes the block include the given cells, or changes to the hash map when that would take too
// much room. Callers must look at dense_ again afterwards.
void BroadphaseGrid::Cover(int x0, int y0, int x1, int y1) {
  if (!dense_) return;
  if (blockW_ > 0 && x0 >= blockX_ && y0 >= blockY_ && int64_t(x1) < int64_t(blockX_) + blockW_ &&
      int64_t(y1) < int64_t(blockY_) + blockH_)
    return;
  // The union with what is used, widened on the growing sides so that a scene filling up
  // rebuilds the block a few times only.
  int64_t nx0 = x0, ny0 = y0, nx1 = x1, ny1 = y1;
  // The whole old block joins the union, since Rebuild moves all of it.
  if (blockW_ > 0) {
    nx0 = std::min<int64_t>(nx0, blockX_), ny0 = std::min<int64_t>(ny0, blockY_);
    nx1 = std::max<int64_t>(nx1, int64_t(blockX_) + blockW_ - 1),
    ny1 = std::max<int64_t>(ny1, int64_t(blockY_) + blockH_ - 1);
  }
  // A first entry on cells 0 to 1 gets a slack of 4 on both sides, giving a block from -4 to 5.
  const int64_t slackX = std::max<int64_t>(4, (nx1 - nx0 + 1) / 4),
                slackY = std::max<int64_t>(4, (ny1 - ny0 + 1) / 4);
  int64_t wx0 = nx0, wy0 = ny0, wx1 = nx1, wy1 = ny1;
  if (blockW_ == 0 || x0 < blockX_) wx0 -= slackX;
  if (blockW_ == 0 || y0 < blockY_) wy0 -= slackY;
  if (blockW_ == 0 || x1 >= int64_t(blockX_) + blockW_) wx1 += slackX;
  if (blockW_ == 0 || y1 >= int64_t(blockY_) + blockH_) wy1 += slackY;
  const auto area = [](int64_t a0, int64_t b0, int64_t a1, int64_t b1) {
    return (a1 - a0 + 1) * (b1 - b0 + 1);
  };
  const int64_t limit = static_cast<int64_t>(DenseLimit());
  // Tries the widened area first, then the bare union, before giving up the block.
  if (area(wx0, wy0, wx1, wy1) <= limit) {
    Rebuild(int(wx0), int(wy0), int(wx1), int(wy1));
  } else if (area(nx0, ny0, nx1, ny1) <= limit) {
    Rebuild(int(nx0), int(ny0), int(nx1), int(ny1));
  } else {
    // Too spread out for a block: every used cell moves to the hash map.
    for (int i = 0; i < blockW_; ++i)
      for (int j = 0; j < blockH_; ++j) {
        Cell& c = block_[size_t(i) * size_t(blockH_) + size_t(j)];
        if (!c.empty()) cells_[Key(blockX_ + i, blockY_ + j)] = std::move(c);
      }
    block_.clear();
    block_.shrink_to_fit();
    blockW_ = blockH_ = 0;
    dense_ = false;
    // Waiting for the count to double keeps the grid from switching back and forth around the
    // limit: with 100 entries the next check comes at 200.
    nextDenseCheck_ = std::max<size_t>(64, count_ * 2);
  }
}

// Gives the inclusive cell range of a box, or false if it is inverted, not finite or too far out.
// On false the range must not be used.
bool BroadphaseGrid::CellRange(const Bounds& box, Range& r) const {
  float c[4] = {box.min.x / cellSize_, box.min.y / cellSize_, box.max.x / cellSize_, box.max.y / cellSize_};
  for (float v : c)
    if (!std::isfinite(v) || std::abs(v) > kMaxCellIndex) return false;
  // floor keeps negative coordinates in their own cell: -0.5 cells becomes -1, where a plain cast
  // would give 0 and merge the cells on both sides of the origin.
  r.x0 = static_cast<int>(std::floor(c[0]));
  r.y0 = static_cast<int>(std::floor(c[1]));
  r.x1 = static_cast<int>(std::floor(c[2]));
  r.y1 = static_cast<int>(std::floor(c[3]));
  return r.x0 <= r.x1 && r.y0 <= r.y1;
}

// Adds an entry or moves an existing one; negative ids are ignored.
void BroadphaseGrid::Set(int id, const Bounds& box) {
  if (id < 0) return;
  // Both arrays are indexed by id, so their size follows the highest id, not the number of
  // entries.
  if (static_cast<size_t>(id) >= ranges_.size()) {
    ranges_.resize(id + 1);
    seen_.resize(id + 1, 0);
  }
  Range next;
  // A box over 8x8 cells is still gridded (64); one over 9x8 (72) goes to the side list.
  bool gridded = CellRange(box, next) &&
                 int64_t(next.x1 - next.x0 + 1) * int64_t(next.y1 - next.y0 + 1) <= kMaxCellsPerEntry;
  Range& cur = ranges_[id];
  if (cur.present && gridded && !cur.large && cur.x0 == next.x0 && cur.y0 == next.y0 && cur.x1 == next.x1 &&
      cur.y1 == next.y1)
    return;  // same cells: nothing to move
  // Must run before the stored range is replaced, because Remove finds the old cells through it.
  // For a new id it does nothing.
  Remove(id);
  next.present = true;
  next.large = !gridded;
  ranges_[id] = next;
  ++count_;
  if (!gridded) {
    large_.push_back(id);
    return;
  }
  // A maximum below the minimum means no cell has been used yet. Remove does not shrink these
  // bounds, so they cover each cell that ever held an entry.
  if (maxX_ < minX_) {
    minX_ = next.x0, minY_ = next.y0, maxX_ = next.x1, maxY_ = next.y1;
  } else {
    minX_ = std::min(minX_, next.x0), minY_ = std::min(minY_, next.y0);
    maxX_ = std::max(maxX_, next.x1), maxY_ = std::max(maxY_, next.y1);
  }
  if (dense_) {
    // Covering the whole range at once avoids a rebuild for each cell in the loop below.
    Cover(next.x0, next.y0, next.x1, next.y1);
  } else if (count_ >= nextDenseCheck_) {
    // Enough entries now to fill the span of used cells: back to a block.
    nextDenseCheck_ = count_ * 2;
    if (int64_t(maxX_ - minX_ + 1) * int64_t(maxY_ - minY_ + 1) <= static_cast<int64_t>(DenseLimit()))
      Rebuild(minX_, minY_, maxX_, maxY_);
  }
  for (int x = next.x0; x <= next.x1; ++x)
    for (int y = next.y0; y <= next.y1; ++y) CellAt(x, y).push_back(id);
}

// Unknown or already removed ids are ignored, so repeated calls are harmless.
void BroadphaseGrid::Remove(int id) {
  if (id < 0 || static_cast<size_t>(id) >= ranges_.size() || !ranges_[id].present) return;
  Range& r = ranges_[id];
  if (r.large) {
    EraseValue(large_, id);
  } else {
    for (int x = r.x0; x <= r.x1; ++x)
      for (int y = r.y0; y <= r.y1; ++y) {
        Cell* cell = FindCell(x, y);
        if (!cell) continue;
        EraseValue(*cell, id);
        // Empty cells are kept: an object moving back and forth reuses them without allocating.
      }
  }
  r = Range{};
  --count_;
}

// Appends an id once per query, however many cells it lies in. It relies on the query having
// advanced query_ first.
void BroadphaseGrid::Emit(int id, std::vector<int>& out) {
  if (seen_[id] == query_) return;
  seen_[id] = query_;
  out.push_back(id);
}

void BroadphaseGrid::EmitCell(int x, int y, std::vector<int>& out) {
  Cell* cell = FindCell(x, y);
  if (!cell) return;
  for (int id : *cell) Emit(id, out);
}

void BroadphaseGrid::EmitAll(std::vector<int>& out) {
  for (size_t id = 0; id < ranges_.size(); ++id)
    if (ranges_[id].present) Emit(static_cast<int>(id), out);
}

// Appends to `out` without clearing it. Ids come from shared cells, so the caller still has to
// test the actual shapes.
void BroadphaseGrid::Query(const Bounds& box, std::vector<int>& out) {
  if (++query_ == 0) {  // the stamp wrapped: forget every old mark
    std::fill(seen_.begin(), seen_.end(), 0);
    // 0 is the mark of an id not seen yet, so no query may use it as its stamp.
    query_ = 1;
  }
  Range q;
  if (!CellRange(box, q)) {
    // Unusable or inverted box: an inverted one meets nothing, a non-finite one may meet anything.
    bool finite = std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
                  std::isfinite(box.max.y);
    // A box that is finite but beyond the index limit also reports all entries rather than missing
    // some.
    if (!finite || box.min.x <= box.max.x) EmitAll(out);
    return;
  }
  for (int id : large_) Emit(id, out);
  if (maxX_ < minX_) return;
  // Only the part of the query inside the cells ever used can hold anything.
  q.x0 = std::max(q.x0, minX_), q.y0 = std::max(q.y0, minY_);
  q.x1 = std::min(q.x1, maxX_), q.y1 = std::min(q.y1, maxY_);
  if (q.x0 > q.x1 || q.y0 > q.y1) return;
  int64_t cells = int64_t(q.x1 - q.x0 + 1) * int64_t(q.y1 - q.y0 + 1);
  // The map can be compared by its size because it holds only cells that were used at some time.
  if (!dense_ && cells > int64_t(cells_.size())) {
    // A query wider than the occupied grid: walking the filled cells is cheaper.
    for (const auto& [key, ids] : cells_) {
      int x = static_cast<int>(static_cast<uint32_t>(key >> 32)),
          y = static_cast<int>(static_cast<uint32_t>(key));
      if (x < q.x0 || x > q.x1 || y < q.y0 || y > q.y1) continue;
      for (int id : ids) Emit(id, out);
    }
    return;
  }
  for (int x = q.x0; x <= q.x1; ++x)
    for (int y = q.y0; y <= q.y1; ++y) EmitCell(x, y, out);
}

// Distances are counted in lengths of `dir`, so maxDistance is a world distance only for a unit
// vector. Like Query, it appends candidates.
void BroadphaseGrid::QueryRay(Vec2 origin, Vec2 dir, float maxDistance, std::vector<int>& out) {
  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  // Written as a negated comparison so that a NaN distance is refused too; an infinite one passes
  // and is cut by the clipping.
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(dir.x) ||
      !std::isfinite(dir.y) || !(maxDistance >= 0) || (dir.x == 0 && dir.y == 0))
    return;
  for (int id : large_) Emit(id, out);
  if (maxX_ < minX_) return;
  // Clip the ray to the box of used cells (slab method).
  Vec2 lo{minX_ * cellSize_, minY_ * cellSize_}, hi{(maxX_ + 1) * cellSize_, (maxY_ + 1) * cellSize_};
  float t0 = 0, t1 = maxDistance;
  for (int axis = 0; axis < 2; ++axis) {
    float o = origin[axis], d = dir[axis];
    // A ray parallel to this axis's sides never crosses them, so it either lies between them or
    // misses the grid.
    if (std::abs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return;
      continue;
    }
    float ta = (lo[axis] - o) / d, tb = (hi[axis] - o) / d;
    // A negative direction meets the high side first. From -2 with direction 1 and used space 0 to
    // 4, the ray is inside from t = 2 to t = 6.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return;
  }
  // Walk the cells the clipped segment crosses (grid traversal by nearest cell boundary).
  Vec2 p = origin + dir * t0;
  // An entry point on the high edge floors to one cell past the last; the clamp brings it back.
  int x = std::clamp(static_cast<int>(std::floor(p.x / cellSize_)), minX_, maxX_);
  int y = std::clamp(static_cast<int>(std::floor(p.y / cellSize_)), minY_, maxY_);
  int stepX = dir.x > 0 ? 1 : (dir.x < 0 ? -1 : 0), stepY = dir.y > 0 ? 1 : (dir.y < 0 ? -1 : 0);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Returns the ray parameter at which the given cell is left along one axis; infinity keeps an
  // unmoving axis from being chosen.
  auto boundary = [&](int cell, int step, float o, float d) {
    if (step == 0) return kInf;
    float edge = (step > 0 ? cell + 1 : cell) * cellSize_;
    return (edge - o) / d;
  };
  // Measured from the ray's origin, not the clipped start, so the values compare directly with t1.
  // With cell size 1, origin 0.25 and direction 0.5, the first crossing is at 1.5 and the next 2
  // later.
  float tMaxX = boundary(x, stepX, origin.x, dir.x), tMaxY = boundary(y, stepY, origin.y, dir.y);
  float tDeltaX = stepX ? cellSize_ / std::abs(dir.x) : kInf,
        tDeltaY = stepY ? cellSize_ / std::abs(dir.y) : kInf;
  // Each axis steps one way only, so the walk cannot need more cells than width plus height; the
  // cap ends the loop whatever the rounding.
  const int64_t limit = int64_t(maxX_ - minX_ + 1) + int64_t(maxY_ - minY_ + 1) + 2;
  for (int64_t steps = 0; steps <= limit; ++steps) {
    EmitCell(x, y, out);
    // The next crossing lies past the end of the ray, so this cell was the last.
    if (std::min(tMaxX, tMaxY) > t1) break;
    if (tMaxX < tMaxY) {
      x += stepX;
      tMaxX += tDeltaX;
      if (x < minX_ || x > maxX_) break;
    } else {
      y += stepY;
      tMaxY += tDeltaY;
      if (y < minY_ || y > maxY_) break;
    }
  }
}

}  // namespace eng
