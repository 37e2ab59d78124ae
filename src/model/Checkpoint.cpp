#include "model/Checkpoint.h"

#include "model/IdentifierSnapshot.h"

namespace Tavik {

void RestoringCheckpoint::step(std::size_t changed) { check(changed, false); }

void RestoringCheckpoint::finish(std::size_t changed) { check(changed, true); }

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
