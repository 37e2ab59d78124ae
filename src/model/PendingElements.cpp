/*
 * Checks labels, gives each distinct set-and-label pair a number the first time it is noted, and
 * later adds the noted labels to their sets in that order. add returns the earlier number for a
 * repeated pair. addAll skips labels a set can already find, records each label it adds in done,
 * and throws on the first refusal. Once all labels are handled, the notes are cleared.
 */
#include "model/PendingElements.h"

#include "engine/TavikException.h"
#include "engine/TextConversion.h"
#include "model/SetIdentifier.h"

namespace Tavik {

namespace {

// Integers v with v + 1073741822 a positive 32-bit int.
const long long kLowestInteger = 1LL - TAVIK_INTEGER_ELEMENT_OFFSET;
// kLowestInteger plus TAVIK_INTEGER_ELEMENT_OFFSET is 1 and kHighestInteger plus it is INT_MAX;
// the long long arithmetic keeps the subtraction from overflowing int.
const long long kHighestInteger = 2147483647LL - TAVIK_INTEGER_ELEMENT_OFFSET;

// The fault carries the set, label and reason, so a caller can report which label failed and why.
[[noreturn]] void refuseLabel(const SetIdentifier& set,
                              const std::wstring& label, const char* reason) {
  TavikFault fault(TavikFault::BadLabel);
  fault.set = set.name;
  fault.label = label;
  fault.reason = reason;
  throw TavikException("Can't add the label " + w2a(label) + " to Set " +
                           w2a(set.name) + " (" + reason + ")",
                       fault);
}

}  // namespace

void PendingElements::checkLabel(const SetIdentifier& set,
                                 const std::wstring& label) {
  if (label.empty()) refuseLabel(set, label, "empty");
}

void PendingElements::checkInteger(const SetIdentifier& set, int value) {
  if (value < kLowestInteger || value > kHighestInteger)
    refuseLabel(set, std::to_wstring(value), "integer_range");
}

// A pair already noted returns its number before any check. A new pair gets labels.size(), so the
// third distinct label gets 2. The empty-label check applies only to sets that are not Integer.
int PendingElements::add(const std::shared_ptr<SetIdentifier>& set,
                         std::wstring label) {
  auto key = std::make_pair(static_cast<const SetIdentifier*>(set.get()), label);
  auto known = numbers.find(key);
  if (known != numbers.end()) return known->second;
  if (set->elementType != SetIdentifier::Integer) checkLabel(*set, label);
  const int number = static_cast<int>(labels.size());
  numbers.emplace(std::move(key), number);
  labels.emplace_back(set, std::move(label));
  return number;
}

void PendingElements::addAll() {
  for (auto& entry : labels) {
    int element = 0;
    // Two columns over one set note the same label once; a set may have
    // gained it as a subset's label.
    if (entry.first->findElement(entry.second, element)) continue;
    // The fault's added lists the labels already added, since those sets have changed before the
    // refusal.
    if (!entry.first->addMissingElement(entry.second)) {
      const TavikException refusal("SetIdentifier::addMissingElement",
                                   entry.first->api);
      TavikFault fault = refusal.fault();
      fault.set = entry.first->name;
      fault.label = entry.second;
      fault.added = done;
      throw TavikException(refusal.what(), fault);
    }
    done.emplace_back(entry.first->name, entry.second);
  }
  // Clearing makes numbering restart at 0 for the next add.
  labels.clear();
  numbers.clear();
}

}  // namespace Tavik
