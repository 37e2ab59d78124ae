/*
 * Gives each element of a set a code, its place in the set's ordinal order counted from 1, and
 * gathers the labels in that same order as the levels. Elements whose numbers fall within the
 * set's label-table span get their code from a dense vector indexed by element minus firstElement.
 * All other elements are kept in a map, which otherCodeOf searches when the inline codeOf misses.
 */
#include "model/SetCodes.h"

#include <string>

#include "engine/TavikException.h"
#include "engine/TextConversion.h"

namespace Tavik {

SetCodes::SetCodes(const SetIdentifier& set) : set(set) {
  const std::vector<int>& elements = set.ordinalElements();
  // When the numbering is unknown, byOffset stays empty and every element goes to sparse.
  const bool numbered = set.firstElement != -1 && set.cardinality != -1;
  if (numbered) {
    first = static_cast<unsigned int>(set.firstElement);
    byOffset.assign(set.labels.size(), 0);
  }
  labels.reserve(elements.size());
  for (std::size_t k = 0; k < elements.size(); ++k) {
    const int element = elements[k];
    // Codes start at 1, so a 0 in byOffset marks an offset that has no code.
    const int code = static_cast<int>(k + 1);
    labels.push_back(set.labelOf(element));
    // Unsigned wrap: with first 5, element 3 gives offset 2^32-2, which fails the size test and
    // goes to sparse.
    const std::size_t offset =
        static_cast<unsigned int>(element) - first;
    if (numbered && offset < byOffset.size())
      byOffset[offset] = code;
    else
      sparse[element] = code;
  }
}

int SetCodes::otherCodeOf(int element) const {
  auto found = sparse.find(element);
  if (found != sparse.end()) return found->second;
  // If labelOf returns, the set knows the element but the element has no code, so the throw below
  // applies.
  set.labelOf(element);  // throws when the set has no such element
  throw TavikException("Element number " + std::to_string(element) +
                       " of set " + w2a(set.name) +
                       " has no place in the set's order");
}

}  // namespace Tavik
