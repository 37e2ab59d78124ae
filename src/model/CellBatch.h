// Up to kRows cells of one column: a read hands a table batches, not cells.
#ifndef TAVIK4R_MODEL_CELLBATCH_H
#define TAVIK4R_MODEL_CELLBATCH_H

#include <cstddef>
#include <vector>

namespace Tavik {

struct CellBatch {
  static constexpr std::size_t kRows = 1024;

  CellBatch() : integers(kRows), doubles(kRows), texts(kRows) {}

  std::size_t rows = 0;
  // Integer cells (kMissingInteger: missing), codes, or beside labels each
  // label's place in its set's table (-1 outside it).
  std::vector<int> integers;
  std::vector<double> doubles;
  // A text column's cells; null for a missing value.
  std::vector<const wchar_t*> texts;
  // The texts are labels that stay put for the read, one address each.
  bool labels = false;
};

}  // namespace Tavik

#endif
