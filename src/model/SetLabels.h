// Labels written into a set: those it lacks are added in the order given,
// once every one has been checked.
#ifndef TAVIK4R_MODEL_SETLABELS_H
#define TAVIK4R_MODEL_SETLABELS_H

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/PendingElements.h"

namespace Tavik {

struct SetLabelsOutcome {
  long before = 0;    // labels the set had
  long after = 0;     // labels it has now
  long notGiven = 0;  // labels it had that the data lacks; they stay
  std::vector<std::wstring> added;
};

// Text labels, or a set of integers' values as labels; a label the engine
// can't take is a BadLabel fault with its row, before any label is added.
inline SetLabelsOutcome addLabels(const std::shared_ptr<SetIdentifier>& set,
                                  const std::vector<std::wstring>& labels,
                                  const std::vector<int>* values = nullptr) {
  SetLabelsOutcome outcome;
  outcome.before = static_cast<long>(set->ordinalElements().size());
  PendingElements pending;
  std::unordered_set<int> found;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    int element = 0;
    if (set->findElement(labels[i], element)) {
      found.insert(element);
      continue;
    }
    try {
      if (values != nullptr) PendingElements::checkInteger(*set, (*values)[i]);
      pending.add(set, labels[i]);
    } catch (const TavikException& refused) {
      throw refused.at(static_cast<long>(i), 0);
    }
  }
  pending.addAll();
  for (const auto& entry : pending.added) outcome.added.push_back(entry.second);
  outcome.notGiven = outcome.before - static_cast<long>(found.size());
  outcome.after = static_cast<long>(set->ordinalElements().size());
  return outcome;
}

inline SetLabelsOutcome addIntegerLabels(
    const std::shared_ptr<SetIdentifier>& set, const std::vector<int>& values) {
  std::vector<std::wstring> labels;
  for (int value : values) labels.push_back(std::to_wstring(value));
  return addLabels(set, labels, &values);
}

}  // namespace Tavik

#endif
