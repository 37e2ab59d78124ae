#include "model/TupleIndex.h"

namespace Tavik {

TupleIndex::TupleIndex(const int* tuples, std::size_t dimension,
                       std::size_t rows,
                       const std::vector<std::uint32_t>& waiting)
    : tuples(tuples), dimension(dimension), rows(rows), waiting(waiting) {
  // At most half full, so probes stay short.
  bits = 4;
  while ((std::size_t(1) << bits) < 2 * rows) ++bits;
  slots.assign(std::size_t(1) << bits, 0u);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t r = 0; r < rows; ++r) {
    const int* tuple = tuples + r * dimension;
    const std::uint32_t waits = maskOf(r);
    std::size_t at = hashOf(tuple, waits);
    for (;; at = (at + 1) & mask) {
      const std::uint32_t held = slots[at];
      if (held == 0) {
        slots[at] = static_cast<std::uint32_t>(r + 1);
        ++count;
        break;
      }
      if (same(held - 1, tuple, waits)) {
        if (repeat < 0) repeat = static_cast<long>(r);
        slots[at] = static_cast<std::uint32_t>(r + 1);
        break;
      }
    }
  }
}

std::size_t TupleIndex::hashOf(const int* tuple, std::uint32_t waits) const {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ waits;
  for (std::size_t k = 0; k < dimension; ++k) {
    h ^= static_cast<std::uint32_t>(tuple[k]);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  return static_cast<std::size_t>(h >> (64 - bits));
}

bool TupleIndex::same(std::size_t row, const int* tuple,
                      std::uint32_t waits) const {
  if (maskOf(row) != waits) return false;
  const int* other = tuples + row * dimension;
  for (std::size_t k = 0; k < dimension; ++k)
    if (other[k] != tuple[k]) return false;
  return true;
}

std::vector<long> TupleIndex::rowsLike(long row) const {
  std::vector<long> like;
  const int* tuple = tuples + static_cast<std::size_t>(row) * dimension;
  const std::uint32_t waits = maskOf(static_cast<std::size_t>(row));
  for (std::size_t r = 0; r < rows; ++r)
    if (same(r, tuple, waits)) like.push_back(static_cast<long>(r));
  return like;
}

long TupleIndex::lookUp(const int* tuple, std::uint32_t waits) const {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t at = hashOf(tuple, waits);; at = (at + 1) & mask) {
    const std::uint32_t held = slots[at];
    if (held == 0) return -1;
    if (same(held - 1, tuple, waits)) return static_cast<long>(held) - 1;
  }
}

long TupleIndex::find(const int* tuple) const { return lookUp(tuple, 0u); }

long TupleIndex::lastOf(std::size_t row) const {
  return lookUp(tuples + row * dimension, maskOf(row));
}

}  // namespace Tavik
