// Up to kRows cells of one column: a read hands a table batches, not cells.
#ifndef TAVIK4R_MODEL_CELLBATCH_H
#define TAVIK4R_MODEL_CELLBATCH_H

#include <cstddef>
#include <string>
#include <vector>

namespace Tavik {

struct CellBatch {
  static constexpr std::size_t kRows = 1024;

  CellBatch() : integers(kRows), doubles(kRows), texts(kRows), ends(kRows) {}

  std::size_t rows = 0;
  // Integer cells (kMissingInteger: missing), codes, or beside labels each
  // label's place in its set's table (-1 outside it).
  std::vector<int> integers;
  std::vector<double> doubles;
  // A label column's cells, labels that stay put for the read, one address
  // each; null for a missing value.
  std::vector<const wchar_t*> texts;
  // Or, when utf8, a text column's values made UTF-8, ready for R: row r's
  // bytes end at ends[r] in bytes; `invalid`: the first that is not Unicode.
  static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
  bool utf8 = false;
  std::string bytes;
  std::vector<std::size_t> ends;
  std::size_t invalid = kNoRow;
};

}  // namespace Tavik

#endif
