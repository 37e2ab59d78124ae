#include "model/TupleIndex.h"

#include <algorithm>

namespace Tavik {

namespace {

// Look-ups are started this many rows ahead: their slots are fetched from
// memory while the rows before them are placed.
const std::size_t kAhead = TupleIndex::kBatch;

inline std::uint32_t fingerprintOf(std::uint64_t hash) {
  return static_cast<std::uint32_t>(hash) | 1u;
}

inline std::uint64_t slotOf(std::uint32_t fingerprint, std::size_t row) {
  return (static_cast<std::uint64_t>(fingerprint) << 32) |
         static_cast<std::uint32_t>(row + 1);
}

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
    count = rows;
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
  const std::size_t mask = slots.size() - 1;
  std::uint64_t hashes[kAhead];
  for (std::size_t first = 0; first < rows; first += kAhead) {
    const std::size_t last = first + kAhead < rows ? first + kAhead : rows;
    for (std::size_t r = first; r < last; ++r) {
      hashes[r - first] = hashOf(tuples + r * dimension, maskOf(r));
      __builtin_prefetch(&slots[hashes[r - first] >> (64 - bits)]);
    }
    for (std::size_t r = first; r < last; ++r) {
      const int* tuple = tuples + r * dimension;
      const std::uint32_t waits = maskOf(r);
      const std::uint64_t hash = hashes[r - first];
      const std::uint32_t fingerprint = fingerprintOf(hash);
      for (std::size_t at = hash >> (64 - bits);; at = (at + 1) & mask) {
        const std::uint64_t held = slots[at];
        if (held == 0) {
          slots[at] = slotOf(fingerprint, r);
          ++count;
          break;
        }
        const std::size_t other = static_cast<std::uint32_t>(held) - 1;
        if ((held >> 32) == fingerprint && same(other, tuple, waits)) {
          if (repeat < 0) repeat = static_cast<long>(r);
          slots[at] = slotOf(fingerprint, r);
          break;
        }
      }
    }
  }
}

std::uint64_t TupleIndex::hashOf(const int* tuple, std::uint32_t waits) const {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ waits;
  for (std::size_t k = 0; k < dimension; ++k) {
    h ^= static_cast<std::uint32_t>(tuple[k]);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  return h;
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
  return lookUp(tuple, waits, hashOf(tuple, waits));
}

long TupleIndex::lookUp(const int* tuple, std::uint32_t waits,
                        std::uint64_t hash) const {
  const std::size_t mask = slots.size() - 1;
  const std::uint32_t fingerprint = fingerprintOf(hash);
  for (std::size_t at = hash >> (64 - bits);; at = (at + 1) & mask) {
    const std::uint64_t held = slots[at];
    if (held == 0) return -1;
    const std::size_t row = static_cast<std::uint32_t>(held) - 1;
    if ((held >> 32) == fingerprint && same(row, tuple, waits))
      return static_cast<long>(row);
  }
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
    if (spareKeys.empty()) {
      spareKeys.resize(rows);
      spareRows.resize(rows);
    }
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
  // Equal keys are neighbours, in row order: the second of each run is a
  // row that repeats an earlier one.
  for (std::size_t i = 0; i < rows;) {
    std::size_t next = i + 1;
    while (next < rows && keys[next] == keys[i]) ++next;
    ++count;
    if (next - i > 1) {
      const long second = static_cast<long>(keyRows[i + 1]);
      if (repeat < 0 || second < repeat) repeat = second;
    }
    i = next;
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

// Row against tuple: <0, 0, >0.
int TupleIndex::compare(std::size_t row, const int* tuple) const {
  const int* at = tuples + row * dimension;
  for (std::size_t k = 0; k < dimension; ++k)
    if (at[k] != tuple[k]) return at[k] < tuple[k] ? -1 : 1;
  return 0;
}

bool TupleIndex::ascending() const {
  // Up to two element numbers, a key orders rows as their tuples do.
  if (dimension <= 2) {
    std::uint64_t last = rows > 0 ? keyOf(tuples) : 0;
    for (std::size_t r = 1; r < rows; ++r) {
      const std::uint64_t key = keyOf(tuples + r * dimension);
      if (last >= key) return false;
      last = key;
    }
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

bool TupleIndex::sameAs(const int* many, std::size_t count) const {
  return sorted && count == rows &&
         std::equal(tuples, tuples + rows * dimension, many);
}

long TupleIndex::find(const int* tuple) const {
  if (sorted) return findSorted(tuple);
  return keyed ? findKeyed(keyOf(tuple)) : lookUp(tuple, 0u);
}

long TupleIndex::lastOf(std::size_t row) const {
  if (sorted) return static_cast<long>(row);
  if (keyed) return findKeyed(keyOf(tuples + row * dimension));
  return lookUp(tuples + row * dimension, maskOf(row));
}

}  // namespace Tavik
