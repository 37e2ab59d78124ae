// What a write is told beyond its data, and what it did: the counts and
// labels the R functions report.
#ifndef TAVIK4R_MODEL_WRITEOUTCOME_H
#define TAVIK4R_MODEL_WRITEOUTCOME_H

#include "model/PendingElements.h"

namespace Tavik {

struct WriteOptions {
  // A tuple given in several rows takes its last row's value; otherwise
  // it is a Duplicate fault before anything is written.
  bool lastOfDuplicates = true;
  // Per row, non-zero where the row removes its tuple (remove[0] for a
  // scalar); null when no row does.
  const int* remove = nullptr;
};

struct WriteOutcome {
  long rows = 0;      // rows written
  long before = -1;   // values held before; -1 when the engine can't tell
  long after = -1;    // values held after
  long removed = -1;  // tuples that held a value before and hold none after
  PendingElements::Labels added;
};

}  // namespace Tavik

#endif
