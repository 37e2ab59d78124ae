// The distinct tuples of a write: rows in ascending order need no index;
// up to two dimensions are radix sorted as 64-bit keys; the rest hashed.
#ifndef TAVIK4R_MODEL_TUPLEINDEX_H
#define TAVIK4R_MODEL_TUPLEINDEX_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace Tavik {

class TupleIndex {
 public:
  // waiting, when not empty, has a bit per dimension of each row whose
  // number stands for a label not yet in its set.
  TupleIndex(const int* tuples, std::size_t dimension, std::size_t rows,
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

  // The first row that repeats an earlier row's tuple; -1 when none does.
  long firstRepeat() const { return repeat; }
  // Every row with the tuple of row.
  std::vector<long> rowsLike(long row) const {
    std::vector<long> like;
    const int* tuple = tuples + static_cast<std::size_t>(row) * dimension;
    const std::uint32_t waits = maskOf(static_cast<std::size_t>(row));
    for (std::size_t r = 0; r < rows; ++r)
      if (same(r, tuple, waits)) like.push_back(static_cast<long>(r));
    return like;
  }
  // The last row of each of count tuples (-1: none), as found(k, row).
  template <typename Found>
  void findEach(const int* many, std::size_t count, Found found) const {
    if (!sorted && !keyed)
      return hashEach(many, count, false, [&](std::size_t k, std::uint64_t h) {
        found(k, lookUp(many + k * dimension, 0u, h));
      });
    for (std::size_t k = 0; k < count; ++k)
      found(k, sorted ? findSorted(many + k * dimension)
                      : findKeyed(keyOf(many + k * dimension)));
  }
  // Whether many are the rows' tuples in order (data read written back).
  bool sameAs(const int* many, std::size_t count) const {
    return sorted && count == rows &&
           std::equal(tuples, tuples + rows * dimension, many);
  }
  // The last row with the tuple of row.
  long lastOf(std::size_t row) const {
    const int* tuple = tuples + row * dimension;
    if (sorted) return static_cast<long>(row);
    if (keyed) return findKeyed(keyOf(tuple));
    return lookUp(tuple, maskOf(row), hashOf(tuple, maskOf(row)));
  }

 private:
  static constexpr std::size_t kBatch = 16;

  // Hands each tuple's hash to use(k, hash) a batch at a time, once the
  // batch's slots (and, for look-ups, their rows) are fetched together.
  template <typename Use>
  void hashEach(const int* many, std::size_t count, bool own, Use use) const {
    std::uint64_t hashes[kBatch];
    for (std::size_t first = 0; first < count; first += kBatch) {
      const std::size_t last = std::min(first + kBatch, count);
      for (std::size_t k = first; k < last; ++k) {
        hashes[k - first] = hashOf(many + k * dimension, own ? maskOf(k) : 0u);
        __builtin_prefetch(&slots[hashes[k - first] >> (64 - bits)]);
      }
      for (std::size_t k = first; k < last && !own; ++k) {
        const std::uint64_t held = slots[hashes[k - first] >> (64 - bits)];
        if (held != 0) __builtin_prefetch(tuples + rowOf(held) * dimension);
      }
      for (std::size_t k = first; k < last; ++k) use(k, hashes[k - first]);
    }
  }
  // Tuple's slot, or the empty one where it would go.
  std::size_t probe(const int* tuple, std::uint32_t waits,
                    std::uint64_t hash) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash >> (64 - bits);; at = (at + 1) & mask) {
      const std::uint64_t held = slots[at];
      if (held == 0 || ((held >> 32) == fingerprintOf(hash) &&
                        same(rowOf(held), tuple, waits)))
        return at;
    }
  }
  long lookUp(const int* tuple, std::uint32_t waits, std::uint64_t hash) const {
    const std::uint64_t held = slots[probe(tuple, waits, hash)];
    return held == 0 ? -1 : static_cast<long>(rowOf(held));
  }
  std::uint64_t hashOf(const int* tuple, std::uint32_t waits) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ waits;
    for (std::size_t k = 0; k < dimension; ++k) {
      h ^= static_cast<std::uint32_t>(tuple[k]);
      h *= 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    return h;
  }
  // A slot: 32 bits of the hash (sparing most rows a look), last row + 1.
  static std::uint32_t fingerprintOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash) | 1u;
  }
  static std::size_t rowOf(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot) - 1;
  }
  // Row against tuple: <0, 0, >0.
  int compare(std::size_t row, const int* tuple) const {
    const int* at = tuples + row * dimension;
    for (std::size_t k = 0; k < dimension; ++k)
      if (at[k] != tuple[k]) return at[k] < tuple[k] ? -1 : 1;
    return 0;
  }
  bool same(std::size_t row, const int* tuple, std::uint32_t waits) const {
    return maskOf(row) == waits && compare(row, tuple) == 0;
  }
  std::uint32_t maskOf(std::size_t row) const {
    return waiting.empty() ? 0u : waiting[row];
  }
  // A tuple of one or two element numbers as a key in the same order.
  std::uint64_t keyOf(const int* tuple) const {
    std::uint64_t key = static_cast<std::uint32_t>(tuple[0]) ^ 0x80000000u;
    if (dimension == 2)
      key = (key << 32) | (static_cast<std::uint32_t>(tuple[1]) ^ 0x80000000u);
    return key;
  }
  bool ascending() const {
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
  // The first place from low (below n) not before the target, galloping.
  template <typename Before>
  static std::size_t gallop(std::size_t low, std::size_t n, Before before) {
    std::size_t step = 1, high = low;
    while (high < n && before(high)) {
      low = high + 1;
      high += step;
      step *= 2;
    }
    high = std::min(high, n);
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (before(middle))
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }
  // Gallops forward from where the last look-up ended, or from the start.
  long findSorted(const int* tuple) const {
    // Ascending look-ups mostly find the row after the last one found.
    if (cursor + 1 < rows && compare(cursor + 1, tuple) == 0)
      return static_cast<long>(++cursor);
    std::size_t low = cursor < rows && compare(cursor, tuple) <= 0 ? cursor : 0;
    low =
        gallop(low, rows, [&](std::size_t i) { return compare(i, tuple) < 0; });
    cursor = low;
    return low < rows && compare(low, tuple) == 0 ? static_cast<long>(low) : -1;
  }
  // The last row of a key, galloping as findSorted does.
  long findKeyed(std::uint64_t key) const {
    const std::size_t n = keys.size();
    std::size_t low = cursor < n && keys[cursor] <= key ? cursor : 0;
    low = gallop(low, n, [&](std::size_t i) { return keys[i] < key; });
    cursor = low;
    if (low >= n || keys[low] != key) return -1;
    while (low + 1 < n && keys[low + 1] == key) ++low;
    return static_cast<long>(keyRows[low]);
  }
  // A stable radix sort of the key bytes that differ (the low ones, mostly).
  void sortKeys() {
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

  const int* tuples;
  std::size_t dimension;
  std::size_t rows;
  const std::vector<std::uint32_t>& waiting;
  std::vector<std::uint64_t> slots;
  std::size_t bits = 0;
  long repeat = -1;
  bool sorted = false;
  bool keyed = false;
  // Sorted keys, and their rows (equal keys in row order).
  std::vector<std::uint64_t> keys;
  std::vector<std::uint32_t> keyRows;
  // Where the last look-up in sorted rows ended.
  mutable std::size_t cursor = 0;
};

}  // namespace Tavik

#endif
