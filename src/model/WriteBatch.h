// Rows of one table column on their way into the engine, in the form the
// write asks the column for: a run of cells read by a loop, not a call per
// cell.
#ifndef TAVIK4R_MODEL_WRITEBATCH_H
#define TAVIK4R_MODEL_WRITEBATCH_H

namespace Tavik {

enum class CellForm : unsigned char {
  Keys,      // labels as keys (0, 1, ...), one per distinct text
  Integers,  // numbers the table holds for the whole transfer
  Doubles,
  Texts,      // converted for the engine, valid until the next batch
  TextChecks  // checked as Texts would be converted, and not kept
};

struct WriteBatch {
  // The rows [first, first + rows); rows is at least 1.
  int first = 0;
  int rows = 0;
  const int* keys = nullptr;
  const int* integers = nullptr;
  const double* doubles = nullptr;
  // Texts and their lengths in characters, each ending with a null.
  const wchar_t* const* texts = nullptr;
  const int* lengths = nullptr;

  bool holds(int row) const { return row >= first && row - first < rows; }
};

}  // namespace Tavik

#endif
