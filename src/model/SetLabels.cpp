/*
 * Writes labels into a set. Each label is looked up first, and every missing one is queued in a
 * PendingElements. Only once the whole list has passed does addAll run, so an error from checking
 * or queuing arrives before addAll, tagged with its row. addIntegerLabels turns values into
 * decimal labels and checks only the new ones as integers before handing them to addLabels.
 */
#include "model/SetLabels.h"

#include <unordered_set>

#include "engine/TavikException.h"
#include "model/PendingElements.h"

namespace Tavik {

SetLabelsOutcome addLabels(const std::shared_ptr<SetIdentifier>& set,
                           const std::vector<std::wstring>& labels) {
  SetLabelsOutcome outcome;
  outcome.before = static_cast<long>(set->ordinalElements().size());
  PendingElements pending;
  // Counts distinct elements, so a label given twice counts once. Example: a set of 4 labels where
  // the data names 2 of them, one twice, gives notGiven 4 - 2 = 2.
  std::unordered_set<int> found;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    int element = 0;
    if (set->findElement(labels[i], element)) {
      found.insert(element);
      continue;
    }
    try {
      pending.add(set, labels[i]);
    } catch (const TavikException& refused) {
      // Row i goes on the error so the caller can point at the offending input.
      throw refused.at(static_cast<long>(i), 0);
    }
  }
  pending.addAll();
  for (const auto& entry : pending.added()) outcome.added.push_back(entry.second);
  outcome.notGiven = outcome.before - static_cast<long>(found.size());
  outcome.after = static_cast<long>(set->ordinalElements().size());
  return outcome;
}

SetLabelsOutcome addIntegerLabels(const std::shared_ptr<SetIdentifier>& set,
                                  const std::vector<int>& values) {
  std::vector<std::wstring> labels;
  labels.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::wstring label = std::to_wstring(values[i]);
    int element = 0;
    if (!set->findElement(label, element)) {
      try {
        // Labels already in the set skip this check.
        PendingElements::checkInteger(*set, values[i]);
      } catch (const TavikException& refused) {
        throw refused.at(static_cast<long>(i), 0);
      }
    }
    labels.push_back(std::move(label));
  }
  return addLabels(set, labels);
}

}  // namespace Tavik
