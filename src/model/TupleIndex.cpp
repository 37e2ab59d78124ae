#include "model/TupleIndex.h"

#include <numeric>

namespace Tavik {

TupleIndex::TupleIndex(const int* tuples, std::size_t dimension,
                       std::size_t rows,
                       const std::vector<std::uint32_t>& waiting)
    : tuples(tuples), dimension(dimension), rows(rows), waiting(waiting) {
  sorted = waiting.empty() && ascending();
  if (!sorted && waiting.empty() && dimension <= 2) sortKeys();
  if (sorted || keyed) return;
  // At most two thirds full, so that probes stay short.
  bits = 4;
  while ((std::size_t(1) << bits) < rows + rows / 2) ++bits;
  slots.assign(std::size_t(1) << bits, 0u);
  hashEach(tuples, rows, true, [&](std::size_t r, std::uint64_t hash) {
    const std::size_t at = probe(tuples + r * dimension, maskOf(r), hash);
    if (slots[at] != 0 && repeat < 0) repeat = static_cast<long>(r);
    slots[at] = (static_cast<std::uint64_t>(fingerprintOf(hash)) << 32) |
                static_cast<std::uint32_t>(r + 1);
  });
}

// A stable radix sort, a byte at a time, of the key bytes that differ
// (element numbers differ in their low bytes only).
void TupleIndex::sortKeys() {
  keyed = true;
  keys.resize(rows);
  keyRows.resize(rows);
  std::uint64_t any = 0, every = ~std::uint64_t(0);
  for (std::size_t r = 0; r < rows; ++r) {
    keys[r] = keyOf(tuples + r * dimension);
    keyRows[r] = static_cast<std::uint32_t>(r);
    any |= keys[r];
    every &= keys[r];
  }
  const std::uint64_t differing = any ^ every;
  std::vector<std::uint64_t> spareKeys;
  std::vector<std::uint32_t> spareRows;
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differing >> shift) & 0xff) == 0) continue;
    spareKeys.resize(rows);
    spareRows.resize(rows);
    std::size_t start[256] = {0};
    for (std::size_t r = 0; r < rows; ++r) ++start[(keys[r] >> shift) & 0xff];
    std::exclusive_scan(start, start + 256, start, std::size_t(0));
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t at = start[(keys[r] >> shift) & 0xff]++;
      spareKeys[at] = keys[r];
      spareRows[at] = keyRows[r];
    }
    keys.swap(spareKeys);
    keyRows.swap(spareRows);
  }
  // Equal keys are neighbours in row order: all but the first repeat.
  for (std::size_t i = 1; i < rows; ++i) {
    const long row = static_cast<long>(keyRows[i]);
    if (keys[i] == keys[i - 1] && (repeat < 0 || row < repeat)) repeat = row;
  }
}

}  // namespace Tavik
