// The distinct tuples of a write, found by hashing their element numbers:
// a tuple given twice is found before anything is written, and the data an
// identifier held before is matched against what was written in one look-up
// per tuple.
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
  // The last row with the tuple of row.
  long lastOf(std::size_t row) const;
  std::size_t distinct() const { return count; }

 private:
  long lookUp(const int* tuple, std::uint32_t mask) const;
  std::size_t hashOf(const int* tuple, std::uint32_t mask) const;
  bool same(std::size_t row, const int* tuple, std::uint32_t mask) const;
  std::uint32_t maskOf(std::size_t row) const {
    return waiting.empty() ? 0u : waiting[row];
  }

  const int* tuples;
  std::size_t dimension;
  std::size_t rows;
  const std::vector<std::uint32_t>& waiting;
  // Row + 1 of each distinct tuple; 0 is an empty slot.
  std::vector<std::uint32_t> slots;
  std::size_t bits = 0;
  std::size_t count = 0;
  long repeat = -1;
};

}  // namespace Tavik

#endif
