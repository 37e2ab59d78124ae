#include "model/Checkpoint.h"

#include "model/IdentifierSnapshot.h"

namespace Tavik {

const volatile int IDataTable::kNeverDue = 0;

void Checkpoint::check() {
  passed += static_cast<double>(kBatch - left);
  left = kBatch;
  // The interrupt check never waits for the bar's timer.
  table.checkInterrupt();
  if (*due) {
    table.showProgress(passed, total);
    // The bar may have been made just now, with a flag of its own.
    due = table.progressDue();
  }
}

void RestoringCheckpoint::check(std::size_t changed, bool now) {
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

}  // namespace Tavik
