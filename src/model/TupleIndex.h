// The distinct tuples of a write, found by hashing their element numbers:
// a tuple given twice is found before anything is written, and the data an
// identifier held before is matched against what was written in one look-up
// per tuple. Rows in ascending tuple order (as a read gives them) need no
// hash: they can't repeat a tuple, and look-ups in ascending order walk
// them once. Other rows of one or two dimensions are sorted (a radix sort
// of their tuples as 64-bit keys): sequential passes over memory, where a
// hash would touch it at random for every row and every look-up.
#ifndef TAVIK4R_MODEL_TUPLEINDEX_H
#define TAVIK4R_MODEL_TUPLEINDEX_H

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
  // The last row of a tuple of element numbers; -1 when none was given.
  long find(const int* tuple) const;
  // find() of each of count tuples, handed to found(k, row) in order; the
  // look-ups of a batch are fetched from memory together.
  template <typename Found>
  void findEach(const int* many, std::size_t count, Found found) const {
    std::uint64_t hashes[kBatch];
    for (std::size_t first = 0; first < count; first += kBatch) {
      const std::size_t last = first + kBatch < count ? first + kBatch : count;
      if (!sorted && !keyed) {
        // The slots first, then the rows they point at, then the look-ups.
        for (std::size_t k = first; k < last; ++k) {
          hashes[k - first] = hashOf(many + k * dimension, 0u);
          __builtin_prefetch(&slots[hashes[k - first] >> (64 - bits)]);
        }
        for (std::size_t k = first; k < last; ++k) {
          const std::uint64_t held = slots[hashes[k - first] >> (64 - bits)];
          if (held != 0)
            __builtin_prefetch(tuples + (static_cast<std::uint32_t>(held) - 1) * dimension);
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
  static constexpr std::size_t kBatch = 16;
  // Whether many (count tuples) are the rows' tuples in the same order, as
  // when data read is written back: row k is then where tuple k is found.
  bool sameAs(const int* many, std::size_t count) const;
  // The last row with the tuple of row.
  long lastOf(std::size_t row) const;
  std::size_t distinct() const { return count; }

 private:
  long lookUp(const int* tuple, std::uint32_t mask) const;
  long lookUp(const int* tuple, std::uint32_t mask, std::uint64_t hash) const;
  int compare(std::size_t row, const int* tuple) const;
  long findSorted(const int* tuple) const;
  // A tuple of one or two element numbers as a key in the same order.
  std::uint64_t keyOf(const int* tuple) const {
    std::uint64_t key = static_cast<std::uint32_t>(tuple[0]) ^ 0x80000000u;
    if (dimension == 2)
      key = (key << 32) | (static_cast<std::uint32_t>(tuple[1]) ^ 0x80000000u);
    return key;
  }
  void sortKeys();
  long findKeyed(std::uint64_t key) const;
  bool ascending() const;
  std::uint64_t hashOf(const int* tuple, std::uint32_t mask) const;
  bool same(std::size_t row, const int* tuple, std::uint32_t mask) const;
  std::uint32_t maskOf(std::size_t row) const {
    return waiting.empty() ? 0u : waiting[row];
  }

  const int* tuples;
  std::size_t dimension;
  std::size_t rows;
  const std::vector<std::uint32_t>& waiting;
  // Per distinct tuple: 32 bits of its hash (compared before the tuple
  // itself is looked at) and its last row + 1; 0 is an empty slot.
  std::vector<std::uint64_t> slots;
  std::size_t bits = 0;
  std::size_t count = 0;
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
