// Labels written into a set: those it lacks are added in the order given,
// once every one has been checked.
#ifndef TAVIK4R_MODEL_SETLABELS_H
#define TAVIK4R_MODEL_SETLABELS_H

#include <memory>
#include <string>
#include <vector>

#include "model/SetIdentifier.h"

namespace Tavik {

struct SetLabelsOutcome {
  long before = 0;     // labels the set had
  long after = 0;      // labels it has now
  long notGiven = 0;   // labels it had that the data lacks; they stay
  std::vector<std::wstring> added;
};

// Text labels; a label the engine can't take is a BadLabel fault with its
// row, before any label is added.
SetLabelsOutcome addLabels(const std::shared_ptr<SetIdentifier>& set,
                           const std::vector<std::wstring>& labels);
// The integers of a set of integers.
SetLabelsOutcome addIntegerLabels(const std::shared_ptr<SetIdentifier>& set,
                                  const std::vector<int>& values);

}  // namespace Tavik

#endif
