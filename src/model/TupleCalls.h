// Per-tuple engine calls looked up once a transfer; a missing one answers 0.
#ifndef TAVIK4R_MODEL_TUPLECALLS_H
#define TAVIK4R_MODEL_TUPLECALLS_H

#include "engine/ITavik.h"

namespace Tavik {

class TupleCalls {
 public:
  // Each entry is fetched from the api once, here. The per-tuple calls below then go through the
  // stored pointers without asking the api again.
  explicit TupleCalls(ITavik& api)
      : next(api.ValueNextWEntry()),
        assign(api.ValueAssignWEntry()),
        retrieve(api.ValueRetrieveWEntry()) {}

  int ValueNextW(int handle, int* tuple, tagTavikValueW* value) const {
    // A null entry answers 0, so callers see a missing call the same way they see a zero result
    // from the engine.
    return next ? next(handle, tuple, value) : 0;
  }
  int ValueAssignW(int handle, int* tuple, tagTavikValueW* value) const {
    return assign ? assign(handle, tuple, value) : 0;
  }
  int ValueRetrieveW(int handle, int* tuple, tagTavikValueW* value) const {
    return retrieve ? retrieve(handle, tuple, value) : 0;
  }

 private:
  TavikValueNextWFn next;
  TavikValueAssignWFn assign;
  TavikValueRetrieveWFn retrieve;
};

}  // namespace Tavik

#endif
