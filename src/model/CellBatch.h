// Up to kRows cells of one table column, as that column's kind holds them:
// what a read hands a table in one call, column by column, so the table's
// loop over the rows knows its kind and makes no call per cell.
#ifndef TAVIK4R_MODEL_CELLBATCH_H
#define TAVIK4R_MODEL_CELLBATCH_H

#include <cstddef>
#include <vector>

namespace Tavik {

struct CellBatch {
  static constexpr std::size_t kRows = 1024;

  CellBatch() : integers(kRows), doubles(kRows), texts(kRows) {}

  std::size_t rows = 0;
  // An integer column's cells (kMissingInteger for a missing one), a coded
  // column's codes, or beside the texts of labels each label's place in
  // its set's table (-1 for a label outside it).
  std::vector<int> integers;
  std::vector<double> doubles;
  // A text column's cells; null for a missing value.
  std::vector<const wchar_t*> texts;
  // The texts are labels that stay put for the whole read, one address
  // per distinct label, with their places in integers: a table may keep
  // what it made of a label by its place.
  bool labels = false;
};

}  // namespace Tavik

#endif
