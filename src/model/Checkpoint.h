// Where a long loop lets the user stop it (R's interrupt unwinds it as a
// C++ exception) and shows its progress when the bar's timer says so.
#ifndef TAVIK4R_MODEL_CHECKPOINT_H
#define TAVIK4R_MODEL_CHECKPOINT_H

#include "model/DataTable.h"

namespace Tavik {

class Checkpoint {
 public:
  // Steps of work between two checks: a few milliseconds of engine calls.
  static constexpr long kBatch = 10000;

  // `total`: the steps of the whole work (negative when not known).
  explicit Checkpoint(IDataTable& table, double total = -1)
      : table(table), due(table.progressDue()), total(total) {}
  // One step of work done; checks at the end of each batch.
  void step() {
    if (--left == 0) check();
  }
  // Whether the next step is one that checks.
  bool checksNext() const { return left == 1; }
  // Checks now; the interrupt check never waits for the bar's timer.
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

}  // namespace Tavik

#endif
