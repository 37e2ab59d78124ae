/*
 * Converts between engine element numbers and cell labels for a text set. Reads use the set's
 * label table by default. After beginRead with LabelForm::SetCodes, reads instead go through a
 * SetCodes made for that read, which hands out 1-based codes and the levels. Writes map cell text
 * to element numbers. When beginTransfer marks texts as stable, the address of a text is used as a
 * cache key: lastText catches repeated rows, elementByText holds labels already seen, and
 * pendingText holds labels queued for adding. The check methods return false while an element is
 * only pending.
 */
#include "model/SetConvertor.h"

#include <utility>

namespace Tavik {

SetConvertor<std::wstring>::SetConvertor(std::shared_ptr<SetIdentifier> set)
    : set(std::move(set)) {}

const wchar_t* SetConvertor<std::wstring>::otherLabelFor(int element) {
  // While the set's numbering is unknown, an element outside the empty table reads as the empty
  // text held in current.
  if (set->firstElement == -1 || set->cardinality == -1) {
    current.clear();
    return current.c_str();
  }
  return set->labelOf(element);
}

void SetConvertor<std::wstring>::beginRead(LabelForm form) {
  // Each read builds fresh codes from the set's order at that moment. Any other form drops the
  // codes, so reads hand over labels.
  codes.reset(form == LabelForm::SetCodes ? new SetCodes(*set) : nullptr);
}

const std::vector<const wchar_t*>* SetConvertor<std::wstring>::levels() const {
  return codes ? &codes->levels() : nullptr;
}

void SetConvertor<std::wstring>::readElements(const int* elements,
                                              std::size_t stride,
                                              std::size_t rows,
                                              CellBatch& cells) {
  cells.rows = rows;
  // Tells the consumer whether texts or integer codes were filled.
  cells.labels = !codes;
  if (codes) {
    for (std::size_t r = 0; r < rows; ++r)
      cells.integers[r] = codes->codeOf(elements[r * stride]);
    return;
  }
  const LabelTable table = labelTable();
  for (std::size_t r = 0; r < rows; ++r)
    readLabel(elements[r * stride], table, cells, r);
}

// Element 0 is the engine's "no element": a missing value.
void SetConvertor<std::wstring>::readValues(const tagTavikValueW* records,
                                            std::size_t rows,
                                            CellBatch& cells) {
  cells.rows = rows;
  cells.labels = !codes;
  if (codes) {
    for (std::size_t r = 0; r < rows; ++r)
      cells.integers[r] = records[r].Int == 0 ? kMissingInteger
                                              : codes->codeOf(records[r].Int);
    return;
  }
  const LabelTable table = labelTable();
  for (std::size_t r = 0; r < rows; ++r) {
    if (records[r].Int != 0) {
      readLabel(records[r].Int, table, cells, r);
    } else {
      // A missing value reads as a null text and -1, which matches the integer given to elements
      // outside the table.
      cells.texts[r] = nullptr;
      cells.integers[r] = -1;
    }
  }
}

namespace {

// The element of a label the set must already have.
int existingElement(const SetIdentifier& set, const std::wstring& label) {
  int element = 0;
  if (!set.findElement(label, element)) set.throwMissingLabel(label);
  return element;
}

}  // namespace

int SetConvertor<std::wstring>::elementFor(const wchar_t* text, bool mayAdd) {
  auto lookUp = [&]() {
    // With mayAdd, getElementFromLabel may add the label if the set's mode allows it; without it,
    // existingElement throws for a missing label.
    return mayAdd ? set->getElementFromLabel(std::wstring(text))
                  : existingElement(*set, std::wstring(text));
  };
  // Without stable text, the same address may later hold another label, so nothing is cached.
  if (!stableText) return lookUp();
  // Rows often repeat the previous label (data sorted by a dimension).
  if (text == lastText) return lastElement;
  int* known = elementByText.find(text);
  const int element = known != nullptr ? *known : lookUp();
  if (known == nullptr) elementByText.insert(text, element);
  lastText = text;
  lastElement = element;
  return element;
}

void SetConvertor<std::wstring>::assignTavikIndex(const Value& cell,
                                                  std::vector<int>& tuple) {
  tuple.push_back(elementFor(cell.str, true));
}

// An element value must be an element of the range set: the mode a
// previous write left on the cached set does not apply to values.
void SetConvertor<std::wstring>::assignTavikValue(const Value& cell,
                                                  tagTavikValueW& record) {
  record.Int = elementFor(cell.str, false);
}

// Clears the caches so that addresses from an earlier transfer cannot hit.
void SetConvertor<std::wstring>::beginTransfer(bool stable) {
  stableText = stable;
  lastText = nullptr;
  elementByText.clear();
  pendingText.clear();
}

bool SetConvertor<std::wstring>::check(const wchar_t* text,
                                       PendingElements& pending, int& element,
                                       bool mayAdd) {
  if (stableText) {
    if (text == lastText) {
      element = lastElement;
      return true;
    }
    if (int* known = elementByText.find(text)) {
      element = *known;
      lastText = text;
      lastElement = element;
      return true;
    }
    // A label already queued reuses its queue number instead of being queued again.
    if (int* waiting = pendingText.find(text)) {
      element = *waiting;
      // False tells the caller that element is a queue number, not yet an engine element.
      return false;
    }
  }
  std::wstring label(text);
  if (set->findElement(label, element)) {
    if (stableText) {
      elementByText.insert(text, element);
      lastText = text;
      lastElement = element;
    }
    return true;
  }
  // Adding is refused for values and when the set's mode does not add missing labels.
  if (!mayAdd || !set->addsMissingLabels()) set->throwMissingLabel(label);
  // Until it is added, the label's number among the waiting ones stands
  // for its element.
  element = pending.add(set, std::move(label));
  // Later cells with the same text find the same pending number.
  if (stableText) pendingText.insert(text, element);
  return false;
}

bool SetConvertor<std::wstring>::checkTavikIndex(const Value& cell,
                                                 PendingElements& pending,
                                                 int& element) {
  return check(cell.str, pending, element, true);
}

bool SetConvertor<std::wstring>::checkTavikValue(const Value& cell,
                                                 PendingElements& pending,
                                                 tagTavikValueW& record) {
  int element = 0;
  // A value whose label is only pending leaves record unset.
  if (!check(cell.str, pending, element, false)) return false;
  record.Int = element;
  return true;
}

}  // namespace Tavik
