// Labels a checked write found missing from sets that may grow: added once
// every row has been checked, and kept for the write's report (or error).
#ifndef TAVIK4R_MODEL_PENDINGELEMENTS_H
#define TAVIK4R_MODEL_PENDINGELEMENTS_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/SetIdentifier.h"

namespace Tavik {

class PendingElements {
 public:
  typedef std::vector<std::pair<std::wstring, std::wstring>> Labels;

  // The number of label among the pending ones, the same for the same label
  // of the same set, so rows compare before the label has an element. An
  // empty label is a BadLabel fault.
  int add(const std::shared_ptr<SetIdentifier>& set, std::wstring label) {
    const auto noted = numbers.emplace(std::make_pair(set.get(), label),
                                       static_cast<int>(labels.size()));
    if (!noted.second) return noted.first->second;
    if (set->elementType != SetIdentifier::Integer && label.empty())
      refuse(*set, label, "empty");
    labels.emplace_back(set, std::move(label));
    return noted.first->second;
  }

  // Adds every label in the order first met, noting its element; a refusal
  // names the labels added before it.
  void addAll() {
    for (auto& entry : labels) {
      int element = 0;
      // A set may have gained the label as a subset's label.
      if (!entry.first->findElement(entry.second, element)) {
        if (!entry.first->addMissingElement(entry.second)) {
          const TavikException refusal("SetIdentifier::addMissingElement",
                                       entry.first->api);
          TavikFault fault = refusal.fault();
          fault.set = entry.first->name;
          fault.label = entry.second;
          fault.added = added;
          throw TavikException(refusal.what(), fault);
        }
        added.emplace_back(entry.first->name, entry.second);
        entry.first->findElement(entry.second, element);
      }
      elements.push_back(element);
    }
    labels.clear();
    numbers.clear();
  }

  Labels added;               // set and label of each label added, in order
  std::vector<int> elements;  // of the labels by number, once added

  // A BadLabel fault for an integer the engine can't take as a label.
  static void checkInteger(const SetIdentifier& set, int value) {
    if (value < 1LL - TAVIK_INTEGER_ELEMENT_OFFSET ||
        value > 2147483647LL - TAVIK_INTEGER_ELEMENT_OFFSET)
      refuse(set, std::to_wstring(value), "integer_range");
  }

 private:
  [[noreturn]] static void refuse(const SetIdentifier& set,
                                  const std::wstring& label,
                                  const char* reason) {
    TavikFault fault(TavikFault::BadLabel);
    fault.set = set.name;
    fault.label = label;
    fault.reason = reason;
    throw TavikException("Can't add the label " + w2a(label) + " to Set " +
                             w2a(set.name) + " (" + reason + ")",
                         fault);
  }

  std::vector<std::pair<std::shared_ptr<SetIdentifier>, std::wstring>> labels;
  std::map<std::pair<const SetIdentifier*, std::wstring>, int> numbers;
};

}  // namespace Tavik

#endif
