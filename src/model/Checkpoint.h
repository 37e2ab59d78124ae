// Where a long loop of a transfer lets the user stop it and shows how far
// it got: once per batch of work, the table asks R whether the user
// interrupted or a time limit passed (R's condition then unwinds the loop
// as a C++ exception), and, when the progress bar's timer says so, updates
// the bar. A step costs a decrement; the bar costs one flag read a batch.
#ifndef TAVIK4R_MODEL_CHECKPOINT_H
#define TAVIK4R_MODEL_CHECKPOINT_H

#include <cstddef>

#include "model/DataTable.h"
#include "model/IdentifierSnapshot.h"

namespace Tavik {

class Checkpoint {
 public:
  // Steps of work between two checks: a few milliseconds of engine calls.
  static constexpr long kBatch = 10000;

  // `total`: the steps the whole work takes, for the bar (negative when
  // not known).
  explicit Checkpoint(IDataTable& table, double total = -1)
      : table(table), due(table.progressDue()), total(total) {}
  // One step of work done; checks at the end of each batch.
  void step() {
    if (--left == 0) check();
  }
  // Checks now, whatever is left of the batch. The interrupt check never
  // waits for the bar's timer.
  void check() {
    passed += static_cast<double>(kBatch - left);
    left = kBatch;
    table.checkInterrupt();
    if (*due) {
      table.showProgress(passed, total);
      // The bar may have been made just now, with a flag of its own.
      due = table.progressDue();
    }
  }
  // The total learnt, or changed, once the work has begun.
  void expect(double steps) { total = steps; }

 private:
  IDataTable& table;
  const volatile int* due;
  long left = kBatch;
  double passed = 0;
  double total;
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
  void step(std::size_t changed) { check(changed, false); }
  void finish(std::size_t changed) { check(changed, true); }

 private:
  void check(std::size_t changed, bool now) {
    try {
      if (now)
        checkpoint.check();
      else
        checkpoint.step();
    } catch (...) {
      // The user's stop wins over a restore the engine refuses: the
      // condition goes on either way.
      snapshot.restore(changed);
      throw;
    }
  }

  Checkpoint& checkpoint;
  IdentifierSnapshot& snapshot;
};

}  // namespace Tavik

#endif
