// Where a long loop of a transfer lets the user stop it: once per batch of
// work, the table asks R whether the user interrupted or a time limit
// passed, and R's condition then unwinds the loop as a C++ exception.
#ifndef TAVIK4R_MODEL_CHECKPOINT_H
#define TAVIK4R_MODEL_CHECKPOINT_H

#include <cstddef>

#include "model/IDataTable.h"

namespace Tavik {

class IdentifierSnapshot;

class Checkpoint {
 public:
  // Steps of work between two checks: a few milliseconds of engine calls.
  static const int kBatch = 10000;

  explicit Checkpoint(IDataTable& table) : table(table), left(kBatch) {}
  // One step of work done; checks at the end of each batch.
  void step() {
    if (--left == 0) check();
  }
  // Checks now, whatever is left of the batch.
  void check() {
    left = kBatch;
    table.checkInterrupt();
  }

 private:
  IDataTable& table;
  int left;
};

// The checkpoint of a loop that changes an identifier's data in the
// engine: an interrupt or a time limit puts the data kept in the snapshot
// back (the restore runs to its end, checking nothing), and then goes on to
// the caller. The last check comes after the loop, so an interrupt during
// a short write is honoured too.
class RestoringCheckpoint {
 public:
  RestoringCheckpoint(Checkpoint& checkpoint, IdentifierSnapshot& snapshot)
      : checkpoint(checkpoint), snapshot(snapshot) {}
  // `changed` rows have been written so far.
  void step(std::size_t changed);
  void finish(std::size_t changed);

 private:
  void check(std::size_t changed, bool now);

  Checkpoint& checkpoint;
  IdentifierSnapshot& snapshot;
};

}  // namespace Tavik

#endif
