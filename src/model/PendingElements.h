// Labels that a checked write found missing from sets that may grow; they
// are added only after every row has been checked, and what was added is
// kept for the write's report (or its error).
#ifndef TAVIK4R_MODEL_PENDINGELEMENTS_H
#define TAVIK4R_MODEL_PENDINGELEMENTS_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tavik {

class SetIdentifier;

class PendingElements {
 public:
  typedef std::vector<std::pair<std::wstring, std::wstring>> Labels;

  // Notes label for set and returns its number among the pending labels:
  // the same number for the same label of the same set, so rows can be
  // compared before the label has an element. Throws a BadLabel fault
  // when the engine could not take the label.
  int add(const std::shared_ptr<SetIdentifier>& set, std::wstring label);
  // Adds every label in the order first met. An engine refusal is thrown
  // with the engine's code and text, naming the labels added before it.
  void addAll();
  bool empty() const { return labels.empty(); }
  // Set and label of every label addAll added, in order.
  const Labels& added() const { return done; }

  // Whether the engine can take label into a set: no empty label. Throws
  // the BadLabel fault naming set and label.
  static void checkLabel(const SetIdentifier& set, const std::wstring& label);
  // The same for the integer v of a set of integers: v + 1073741822 must be
  // a positive 32-bit int.
  static void checkInteger(const SetIdentifier& set, int value);

 private:
  std::vector<std::pair<std::shared_ptr<SetIdentifier>, std::wstring>> labels;
  std::map<std::pair<const SetIdentifier*, std::wstring>, int> numbers;
  Labels done;
};

}  // namespace Tavik

#endif
