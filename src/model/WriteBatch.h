// Rows of one table column on their way into the engine, in the form the
// write asks the column for: a run of cells read by a loop, not a call per
// cell.
#ifndef TAVIK4R_MODEL_WRITEBATCH_H
#define TAVIK4R_MODEL_WRITEBATCH_H

namespace Tavik {

enum class CellForm : unsigned char {
  // Labels as keys: equal texts share a key (0, 1, ...), so a writer looks
  // each distinct label up once; the table gives the text of a key.
  Keys,
  // Numbers the table holds for the whole transfer, from the first row
  // asked for.
  Integers,
  Doubles,
  // Texts converted for the engine, valid until the column's next batch.
  Texts,
  // Texts checked as Texts would convert them, and not kept.
  TextChecks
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
