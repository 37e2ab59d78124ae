// The codes of a factor over a set: each element's place in the set's
// order, from 1, so that the levels are the set's labels in that order and
// every read of the set gives the same code to the same label.
#ifndef TAVIK4R_MODEL_SETCODES_H
#define TAVIK4R_MODEL_SETCODES_H

#include <map>
#include <vector>

#include "model/SetIdentifier.h"

namespace Tavik {

class SetCodes {
 public:
  // Taken once per read: the set's order must not change while it is used.
  explicit SetCodes(const SetIdentifier& set);

  // The code of an element, indexed for the elements of the set's table;
  // an element the set lacks fails as the set's label look-up does.
  int codeOf(int element) const {
    const std::size_t offset =
        static_cast<unsigned int>(element) - static_cast<unsigned int>(first);
    if (offset < byOffset.size() && byOffset[offset] != 0)
      return byOffset[offset];
    return otherCodeOf(element);
  }
  // The levels: the set's labels in its order.
  const std::vector<const wchar_t*>& levels() const { return labels; }

 private:
  int otherCodeOf(int element) const;

  const SetIdentifier& set;
  unsigned int first = 0;
  std::vector<int> byOffset;
  std::map<int, int> sparse;
  std::vector<const wchar_t*> labels;
};

}  // namespace Tavik

#endif
