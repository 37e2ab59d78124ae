#include "model/TupleIndex.h"

namespace Tavik {

namespace {

// The first place from low on (below n) whose entry is not before the
// target: galloping forward, then halving.
template <typename Before>
std::size_t gallop(std::size_t low, std::size_t n, Before before) {
  std::size_t step = 1, high = low;
  while (high < n && before(high)) {
    low = high + 1;
    high += step;
    step *= 2;
  }
  if (high > n) high = n;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (before(middle))
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

}  // namespace

TupleIndex::TupleIndex(const int* tuples, std::size_t dimension,
                       std::size_t rows,
                       const std::vector<std::uint32_t>& waiting)
    : tuples(tuples), dimension(dimension), rows(rows), waiting(waiting) {
  if (waiting.empty() && ascending()) {
    sorted = true;
    return;
  }
  if (waiting.empty() && dimension <= 2) {
    sortKeys();
    return;
  }
  // At most two thirds full: probes stay short, and the hash's 32 bits in
  // each slot spare most of them a look at the row. 8 bytes a slot.
  bits = 4;
  while ((std::size_t(1) << bits) < rows + rows / 2) ++bits;
  slots.assign(std::size_t(1) << bits, 0u);
  std::uint64_t hashes[kBatch];
  for (std::size_t first = 0; first < rows; first += kBatch) {
    const std::size_t last = std::min(first + kBatch, rows);
    for (std::size_t r = first; r < last; ++r) {
      hashes[r - first] = hashOf(tuples + r * dimension, maskOf(r));
      __builtin_prefetch(&slots[hashes[r - first] >> (64 - bits)]);
    }
    for (std::size_t r = first; r < last; ++r) {
      const std::uint64_t hash = hashes[r - first];
      const std::size_t at = probe(tuples + r * dimension, maskOf(r), hash);
      if (slots[at] != 0 && repeat < 0) repeat = static_cast<long>(r);
      slots[at] = (static_cast<std::uint64_t>(fingerprintOf(hash)) << 32) |
                  static_cast<std::uint32_t>(r + 1);
    }
  }
}

std::vector<long> TupleIndex::rowsLike(long row) const {
  std::vector<long> like;
  const int* tuple = tuples + static_cast<std::size_t>(row) * dimension;
  const std::uint32_t waits = maskOf(static_cast<std::size_t>(row));
  for (std::size_t r = 0; r < rows; ++r)
    if (same(r, tuple, waits)) like.push_back(static_cast<long>(r));
  return like;
}

// A stable radix sort, a byte at a time, of the bytes that differ between
// keys (element numbers differ in their low bytes only).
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
    std::size_t total = 0;
    for (std::size_t& bucket : start) {
      const std::size_t size = bucket;
      bucket = total;
      total += size;
    }
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t at = start[(keys[r] >> shift) & 0xff]++;
      spareKeys[at] = keys[r];
      spareRows[at] = keyRows[r];
    }
    keys.swap(spareKeys);
    keyRows.swap(spareRows);
  }
  // Equal keys are neighbours, in row order: each but the first of a run
  // repeats an earlier row.
  for (std::size_t i = 1; i < rows; ++i) {
    const long row = static_cast<long>(keyRows[i]);
    if (keys[i] == keys[i - 1] && (repeat < 0 || row < repeat)) repeat = row;
  }
}

// The last row of a key, galloping forward from where the last look-up
// ended.
long TupleIndex::findKeyed(std::uint64_t key) const {
  const std::size_t n = keys.size();
  std::size_t low = cursor < n && keys[cursor] <= key ? cursor : 0;
  low = gallop(low, n, [&](std::size_t i) { return keys[i] < key; });
  cursor = low;
  if (low >= n || keys[low] != key) return -1;
  while (low + 1 < n && keys[low + 1] == key) ++low;
  return static_cast<long>(keyRows[low]);
}

bool TupleIndex::ascending() const {
  // Up to two element numbers, a key orders rows as their tuples do.
  if (dimension <= 2) {
    for (std::size_t r = 1; r < rows; ++r)
      if (keyOf(tuples + (r - 1) * dimension) >= keyOf(tuples + r * dimension))
        return false;
    return true;
  }
  for (std::size_t r = 1; r < rows; ++r)
    if (compare(r - 1, tuples + r * dimension) >= 0) return false;
  return true;
}

// Gallops forward from where the last look-up ended; a tuple before it
// starts the search from the first row.
long TupleIndex::findSorted(const int* tuple) const {
  // Ascending look-ups mostly find the row after the last one found (rows
  // are distinct, so that row is the only match).
  if (cursor + 1 < rows && compare(cursor + 1, tuple) == 0)
    return static_cast<long>(++cursor);
  std::size_t low = cursor < rows && compare(cursor, tuple) <= 0 ? cursor : 0;
  low = gallop(low, rows,
               [&](std::size_t i) { return compare(i, tuple) < 0; });
  cursor = low;
  return low < rows && compare(low, tuple) == 0 ? static_cast<long>(low) : -1;
}

}  // namespace Tavik
