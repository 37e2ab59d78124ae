// Up to kRows cells of one column: a read hands a table batches, not cells.
#ifndef TAVIK4R_MODEL_CELLBATCH_H
#define TAVIK4R_MODEL_CELLBATCH_H

#include <cstddef>
#include <string>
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
  // Or a text column's cells made UTF-8, ready for R: row r's bytes end at
  // ends[r] in bytes; `invalid` is the first row whose text is not Unicode.
  static constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
  bool utf8 = false;
  std::string bytes;
  std::vector<std::size_t> ends;
  std::size_t invalid = kNoRow;
};

}  // namespace Tavik

#endif
