// The distinct tuples of a write, so that a tuple given twice is found
// before anything is written and the data held before is matched against
// what was written. Rows in ascending order (as a read gives them) need no
// index; other rows of one or two dimensions are radix sorted as 64-bit
// keys (sequential passes over memory); the rest are hashed.
#ifndef TAVIK4R_MODEL_TUPLEINDEX_H
#define TAVIK4R_MODEL_TUPLEINDEX_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavik {

class TupleIndex {
 public:
  // Indexes the rows of tuples (dimension ints each). waiting, when not
  // empty, has a bit per dimension of each row whose number stands for a
  // label not yet in its set. The last row of a tuple is the one kept.
  TupleIndex(const int* tuples, std::size_t dimension, std::size_t rows,
             const std::vector<std::uint32_t>& waiting);

  // The first row that repeats an earlier row's tuple; -1 when none does.
  long firstRepeat() const { return repeat; }
  // Every row with the tuple of row.
  std::vector<long> rowsLike(long row) const;
  // The last row of each of count tuples of element numbers (-1 when none
  // was given), handed to found(k, row) in order; the look-ups of a batch
  // are fetched from memory together.
  template <typename Found>
  void findEach(const int* many, std::size_t count, Found found) const {
    std::uint64_t hashes[kBatch];
    for (std::size_t first = 0; first < count; first += kBatch) {
      const std::size_t last = std::min(first + kBatch, count);
      if (!sorted && !keyed) {
        // The slots first, then the rows they point at, then the look-ups.
        for (std::size_t k = first; k < last; ++k) {
          hashes[k - first] = hashOf(many + k * dimension, 0u);
          __builtin_prefetch(&slots[hashes[k - first] >> (64 - bits)]);
        }
        for (std::size_t k = first; k < last; ++k) {
          const std::uint64_t held = slots[hashes[k - first] >> (64 - bits)];
          if (held != 0)
            __builtin_prefetch(tuples + rowOf(held) * dimension);
        }
      }
      for (std::size_t k = first; k < last; ++k) {
        const int* tuple = many + k * dimension;
        found(k, sorted   ? findSorted(tuple)
                 : keyed  ? findKeyed(keyOf(tuple))
                          : lookUp(tuple, 0u, hashes[k - first]));
      }
    }
  }
  // Whether many (count tuples) are the rows' tuples in the same order, as
  // when data read is written back: row k is then where tuple k is found.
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
  // Look-ups are started this many rows ahead, so that their slots are
  // fetched from memory while the rows before them are placed.
  static constexpr std::size_t kBatch = 16;

  // Where tuple's slot is: the one of its last row, or the empty one.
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
  long lookUp(const int* tuple, std::uint32_t waits,
              std::uint64_t hash) const {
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
  // A slot holds 32 bits of its tuple's hash (compared before the tuple
  // itself is looked at) and its last row + 1; 0 is an empty slot.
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
  bool ascending() const;
  void sortKeys();
  long findSorted(const int* tuple) const;
  long findKeyed(std::uint64_t key) const;

  const int* tuples;
  std::size_t dimension;
  std::size_t rows;
  const std::vector<std::uint32_t>& waiting;
  std::vector<std::uint64_t> slots;
  std::size_t bits = 0;
  long repeat = -1;
  bool sorted = false;
  // Sorted rows: their keys in order, and their rows (equal keys in row
  // order).
  bool keyed = false;
  std::vector<std::uint64_t> keys;
  std::vector<std::uint32_t> keyRows;
  // Where the last look-up in sorted rows ended.
  mutable std::size_t cursor = 0;
};

}  // namespace Tavik

#endif
