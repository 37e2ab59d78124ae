// What a write is told beyond its data, and what it did: the counts and
// labels the R functions report.
#ifndef TAVIK4R_MODEL_WRITEOUTCOME_H
#define TAVIK4R_MODEL_WRITEOUTCOME_H

#include "model/PendingElements.h"

namespace Tavik {

struct WriteOptions {
  // Else a tuple given in several rows is a Duplicate fault.
  bool lastOfDuplicates = true;
  // Per row (a scalar: [0]), non-zero where it removes its tuple; or null.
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
